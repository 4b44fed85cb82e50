/*
 * Checks a tab that answers clicks, starts modulation drags, takes drops from tabs of its group,
 * lights up its source on hover and marks a modulated page with a dot. The rig places the tab in a
 * window that records drags instead of running them, and collects clicks and copy requests from
 * the tab's callbacks. Tests call the mouse and drop handlers directly, in the order a real
 * gesture would, with points in the tab's own coordinates.
 */
#include "ModMatrix.h"
#include "WidgetTestSupport.h"
#include "ui/Palette.h"
#include "ui/TabButton.h"

namespace
{
    // Keeps every call in order; an empty optional means the highlight was taken away.
    struct Highlights : ui::SourceHighlighter
    {
        void setHighlightedSource (std::optional<int> source) override { calls.push_back (source); }
        std::vector<std::optional<int>> calls;
    };

    /** Tab 1 of the "env" section: envelope 2, source 14. */
    struct TabRig : ProcessorRig
    {
        // A source of -1 makes a tab with no modulation source, and an empty group one that takes
        // no copies.
        explicit TabRig (int source = 14, const juce::String& group = "env")
            : tab ("2", Palette::accentEnvelope, 1, source, { "e2a", "e2d", "e2s", "e2r" }, processor, false, group)
        {
            window.addAndMakeVisible (tab);
            tab.setBounds (100, 6, 30, 20);
            tab.onClick = [this] (int index)
            {
                clicks.add (index);
            };
            tab.onCopyDrop = [this] (const juce::String& key, int from, int to)
            {
                copies.add (key + ":" + juce::String (from) + ">" + juce::String (to));
            };
        }

        void press (juce::Point<float> at) { tab.mouseDown (mouseEvent (tab, at)); }
        // A synthetic event has no press behind it, so the press point is passed along for the tab
        // to measure the drag distance from.
        void dragTo (juce::Point<float> from, juce::Point<float> to) { tab.mouseDrag (mouseEvent (tab, to, leftButton, from)); }
        void release (juce::Point<float> from, juce::Point<float> to) { tab.mouseUp (mouseEvent (tab, to, leftButton, from)); }

        // Declared before the tab, so it is destroyed after it. Its recorder restores the drag
        // starter it found, so rigs that overlap must go in reverse order of creation, as locals
        // do.
        DragRecorder window;
        ui::TabButton tab;
        juce::Array<int> clicks;
        juce::StringArray copies;
    };
} // namespace

TEST (TabButton, ClickCountsOnlyWhenReleasedInsideWithoutDragging)
{
    struct Case
    {
        juce::Point<float> release;
        bool clicked;
    };

    // The tab is 30 x 20 with its far edges excluded: (29, 19) is still inside, while x 30 and y
    // 20 are outside.
    const Case cases[] = { { { 15, 10 }, true }, { { 29, 19 }, true }, { { 30, 10 }, false }, { { 15, -1 }, false }, { { 15, 20 }, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.release.toString());
        TabRig rig (-1);
        rig.press ({ 15, 10 });
        rig.release ({ 15, 10 }, c.release);
        EXPECT_EQ (rig.clicks.size(), c.clicked ? 1 : 0);
    }

    // This rig has a source, so moving 10 px starts a drag. Coming back to the press point must
    // not turn it into a click.
    TabRig dragged;
    dragged.press ({ 15, 10 });
    dragged.dragTo ({ 15, 10 }, { 25, 10 });
    dragged.release ({ 15, 10 }, { 15, 10 });
    EXPECT_TRUE (dragged.clicks.isEmpty());
}

TEST (TabButton, SourceTabsDragAfterFourPixelsWithAPill)
{
    struct Case
    {
        juce::Point<float> to;
        bool starts;
    };

    // Distances from the press at (15, 10): 4 and about 4.24 start nothing, 5 does, whichever the
    // direction.
    const Case cases[] = { { { 19, 10 }, false }, { { 18, 13 }, false }, { { 20, 10 }, true }, { { 15, 15 }, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.to.toString());
        TabRig rig;
        rig.press ({ 15, 10 });
        rig.dragTo ({ 15, 10 }, c.to);

        // Must hold before started[0] is read below.
        ASSERT_EQ (rig.window.started.size(), c.starts ? 1u : 0u);
        if (c.starts)
            rig.dragTo ({ 15, 10 }, c.to + juce::Point<float> (30, 0)); // one drag per press
        ASSERT_EQ (rig.window.started.size(), c.starts ? 1u : 0u);

        if (c.starts)
        {
            const auto& drag = rig.window.started[0];
            EXPECT_EQ (drag.description, "mod:14");
            EXPECT_EQ (drag.source, &rig.tab);
            EXPECT_TRUE (drag.allowOtherWindows);
            EXPECT_EQ (drag.image.getScale(), 1.0);
        }
    }

    // 45 px is far past the threshold, but without a source there is nothing to drag.
    TabRig noSource (-1);
    noSource.press ({ 15, 10 });
    noSource.dragTo ({ 15, 10 }, { 60, 10 });
    EXPECT_TRUE (noSource.window.started.empty());
}

TEST (TabButton, DragImageIsAPillInTheSourceColour)
{
    TabRig rig;
    const auto image = rig.tab.makeDragImage();
    const auto name = modSourceName (14);

    // The text width is rounded up before the padding is added: a text 50.3 wide gives 51 + 20 =
    // 71.
    EXPECT_EQ (image.getWidth(), (int) std::ceil (juce::Font (14.0f, juce::Font::bold).getStringWidthFloat (name)) + 20);
    EXPECT_EQ (image.getHeight(), 24);
    EXPECT_TRUE (closeColours (image.getPixelAt (4, 12), juce::Colour (mmod::modSourceColour (14)).withAlpha ((juce::uint8) 235)));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0); // rounded corner
}

TEST (TabButton, HoverHighlightsOnlyItsSource)
{
    Highlights rings;
    TabRig source;
    TabRig plain (-1);
    source.tab.ringOverlay = &rings;
    plain.tab.ringOverlay = &rings;

    source.tab.mouseEnter (mouseEvent (source.tab, { 5, 5 }));
    source.tab.mouseExit (mouseEvent (source.tab, { 5, 5 }));
    plain.tab.mouseEnter (mouseEvent (plain.tab, { 5, 5 }));

    // The plain tab's enter adds no entry, so only the source tab's enter and exit are listed.
    EXPECT_EQ (rings.calls, (std::vector<std::optional<int>> { 14, std::nullopt }));

    TabRig unwired;
    unwired.tab.mouseEnter (mouseEvent (unwired.tab, { 5, 5 })); // no overlay yet: nothing to do
}

TEST (TabButton, AcceptsCopiesOfOtherTabsOfItsGroup)
{
    struct Case
    {
        const char* description;
        bool accepted;
    };

    // A clip description carries a group and a tab index. The rig is tab 1 of "env", so it refuses
    // "clip:env:1", which is itself, another group's clip, and a modulation source.
    const Case cases[] = {
        { "clip:env:0", true },
        { "clip:env:2", true },
        { "clip:env:1", false },
        { "clip:osc:0", false },
        { "mod:12", false },
    };

    TabRig rig;
    TabRig noGroup (14, "");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        EXPECT_EQ (rig.tab.isInterestedInDragSource (dropOf (c.description)), c.accepted);
        EXPECT_FALSE (noGroup.tab.isInterestedInDragSource (dropOf (c.description)));
    }

    rig.tab.itemDragEnter (dropOf ("clip:env:0"));
    EXPECT_TRUE (rig.tab.isDropHighlighted());
    // JUCE may send no drag exit after a drop, so the drop itself has to clear the highlight.
    rig.tab.itemDropped (dropOf ("clip:env:0"));
    EXPECT_FALSE (rig.tab.isDropHighlighted());
    // Copied from tab 0 to tab 1, the rig's own index.
    EXPECT_EQ (rig.copies, juce::StringArray ("env:0>1"));
}

TEST (TabButton, TooltipNamesTheSource)
{
    TabRig source;
    TabRig plain (-1);
    EXPECT_EQ (source.tab.getTooltip(), ui::TabButton::sourceTooltipStart + modSourceName (14));
    EXPECT_EQ (plain.tab.getTooltip(), ui::TabButton::copyTooltip);
}

TEST (TabButton, RouteDotOnlyOnUnselectedTabsOfModulatedPages)
{
    // Takes a fresh snapshot on each call, so it shows the state at that moment. The sampled point
    // is (25, 4), near the top right corner.
    const auto dot = [] (ui::TabButton& tab)
    {
        return snapshotOf (tab).getPixelAt (tab.getWidth() - 5, 4);
    };

    TabRig rig;
    EXPECT_FALSE (rig.tab.pageIsModulated());
    EXPECT_FALSE (closeColours (dot (rig.tab), juce::Colour (Palette::textPrimary)));

    // "e2d" is one of the four parameters the rig gives the tab as its page, so a route to it
    // counts as modulating the page.
    const auto destination = modDestinationForParam ("e2d");
    ASSERT_GE (destination, 0);
    ASSERT_GE (rig.processor.findOrAddRoute (0, 20, destination), 0);

    EXPECT_TRUE (rig.tab.pageIsModulated());
    EXPECT_TRUE (closeColours (dot (rig.tab), juce::Colour (Palette::textPrimary)));

    rig.tab.selected = true;
    EXPECT_TRUE (closeColours (dot (rig.tab), juce::Colour (Palette::accentEnvelope))); // the selected fill, no dot

    // The route was added to part 0, so the answer must follow the current part.
    rig.processor.currentPart = 1; // the other part has no route
    rig.tab.selected = false;
    EXPECT_FALSE (rig.tab.pageIsModulated());
}
