/*
 * Exercises a titled panel whose header can be clicked, dragged as a clipboard source and used as
 * a drop target. A press in the header ends either in one drag or in a click on release, never
 * both. Drags are described as "clip:key:instance", and a section accepts those of its own key
 * from another instance, then reports source and target through a callback. A section without a
 * key takes no clicks or drops. Drawing is checked by sampling pixels at positions derived from
 * the header layout.
 */
#include "WidgetTestSupport.h"
#include "ui/Palette.h"
#include "ui/Section.h"

namespace
{
    /** A tabbed "env" section showing its second instance, in a window that records drags and clicks. */
    struct SectionRig
    {
        // The section is instance 1, which is why expected texts read "env:1" and "env:2>1". Its
        // callbacks capture this, so a rig must stay where it was built and not be copied.
        explicit SectionRig (const juce::String& key = "env", bool draggable = true)
            : section ("Envelope", true, key, 1, draggable)
        {
            window.addAndMakeVisible (section);
            section.setBounds (0, 0, 300, 180);
            section.onClick = [this] (const juce::String& k, int instance)
            {
                clicks.add (k + ":" + juce::String (instance));
            };
            section.onCopyDrop = [this] (const juce::String& k, int from, int to)
            {
                copies.add (k + ":" + juce::String (from) + ">" + juce::String (to));
            };
        }

        void press (juce::Point<float> at) { section.mouseDown (mouseEvent (section, at)); }
        // The press position travels with each drag and release event, so from has to match the
        // point given to press().
        void dragTo (juce::Point<float> from, juce::Point<float> to) { section.mouseDrag (mouseEvent (section, to, leftButton, from)); }
        void release (juce::Point<float> from, juce::Point<float> to) { section.mouseUp (mouseEvent (section, to, leftButton, from)); }

        DragRecorder window;
        ui::Section section;
        juce::StringArray clicks, copies;
    };
} // namespace

TEST (Section, HeaderClickCountsOnlyWhenPressedAndReleasedInTheHeader)
{
    struct Case
    {
        const char* what;
        juce::String key;
        juce::Point<float> press, release;
        bool clicked;
    };

    // The large header covers rows 0 to 29, so y = 29 still clicks and y = 30 belongs to the body.
    // Press and release must both be inside: 320 lies beyond the section's width of 300.
    const Case cases[] = {
        { "header", "env", { 100, 10 }, { 110, 12 }, true },
        { "header's last row", "env", { 100, 29 }, { 100, 29 }, true },
        { "body", "env", { 100, 30 }, { 100, 10 }, false },
        { "no clipboard", "", { 100, 10 }, { 100, 10 }, false },
        { "released in the body", "env", { 100, 10 }, { 100, 60 }, false },
        { "released above", "env", { 100, 10 }, { 100, -5 }, false },
        { "released beside", "env", { 290, 10 }, { 320, 10 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Dragging is switched off so that only the click logic decides the outcome.
        SectionRig rig (c.key, false);
        rig.press (c.press);
        rig.release (c.press, c.release);

        EXPECT_EQ (rig.clicks, c.clicked ? juce::StringArray ("env:1") : juce::StringArray());
    }
}

TEST (Section, HeaderDragStartsAfterThreePixelsAndIsNeverAClick)
{
    struct Case
    {
        juce::Point<float> to;
        bool starts;
    };

    // The straight-line distance must exceed 3 px. (102, 12) is 2.83 px away and does not start a
    // drag, though its axes add up to 4. (103, 13) is 4.24 px away and does, though neither axis
    // exceeds 3.
    const Case cases[] = { { { 103, 10 }, false }, { { 102, 12 }, false }, { { 104, 10 }, true }, { { 103, 13 }, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.to.toString());
        SectionRig rig;
        rig.press ({ 100, 10 });
        rig.dragTo ({ 100, 10 }, c.to);

        // An assert rather than an expectation, because started[0] is read below.
        ASSERT_EQ (rig.window.started.size(), c.starts ? 1u : 0u);
        if (c.starts)
            rig.dragTo ({ 100, 10 }, c.to + juce::Point<float> (20, 0)); // one drag per press
        ASSERT_EQ (rig.window.started.size(), c.starts ? 1u : 0u);

        if (c.starts)
        {
            EXPECT_EQ (rig.window.started[0].description, "clip:env:1");
            EXPECT_EQ (rig.window.started[0].source, &rig.section);
            EXPECT_FALSE (rig.window.started[0].allowOtherWindows);
        }

        // The release returns to the press point, which would be a click on its own. After a drag
        // it must not count as one.
        rig.release ({ 100, 10 }, { 100, 10 });
        EXPECT_EQ (rig.clicks.size(), c.starts ? 0 : 1);
    }
}

TEST (Section, OnlyDraggableHeadersInAContainerDrag)
{
    SectionRig fixed ("env", false);
    fixed.press ({ 100, 10 });
    fixed.dragTo ({ 100, 10 }, { 150, 10 });
    EXPECT_TRUE (fixed.window.started.empty());

    SectionRig body;
    body.press ({ 100, 50 });
    body.dragTo ({ 100, 50 }, { 150, 50 });
    EXPECT_TRUE (body.window.started.empty());

    // The recorder is deliberately not a parent of this section. With no drag container above it,
    // the drag must be dropped quietly.
    DragRecorder recorder;
    ui::Section loose ("Envelope", true, "env", 1, true);
    loose.setBounds (0, 0, 300, 180);
    loose.mouseDown (mouseEvent (loose, { 100, 10 }));
    loose.mouseDrag (mouseEvent (loose, { 150, 10 }, leftButton, juce::Point<float> (100, 10)));
    EXPECT_TRUE (recorder.started.empty());
}

TEST (Section, AcceptsCopiesOfOtherInstancesOfItsKey)
{
    struct Case
    {
        const char* description;
        bool accepted;
    };

    // The key has to match as a whole: "en" and "envx" guard against comparing only a prefix of
    // "env". The section's own instance is refused because copying onto itself would do nothing.
    const Case cases[] = {
        { "clip:env:0", true },
        { "clip:env:2", true },
        { "clip:env:1", false }, // itself
        { "clip:osc:0", false },
        { "clip:en:0", false },
        { "clip:envx:0", false },
        { "mod:12", false },
    };

    SectionRig rig;
    SectionRig noKey ("");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        EXPECT_EQ (rig.section.isInterestedInDragSource (dropOf (c.description)), c.accepted);
        EXPECT_FALSE (noKey.section.isInterestedInDragSource (dropOf (c.description)));
    }

    rig.section.itemDragEnter (dropOf ("clip:env:2"));
    EXPECT_TRUE (rig.section.isDropHighlighted());
    rig.section.itemDropped (dropOf ("clip:env:2"));
    EXPECT_FALSE (rig.section.isDropHighlighted());
    EXPECT_EQ (rig.copies, juce::StringArray ("env:2>1"));
}

// Clicking needs a key and dragging also needs the draggable flag, so the three sections get the
// combined text, the click text and none.
TEST (Section, TooltipSaysWhatTheHeaderDoes)
{
    EXPECT_EQ (ui::Section ("Envelope", true, "env", 0, true).getTooltip(), ui::Section::dragAndClickTooltip);
    EXPECT_EQ (ui::Section ("Voice", true, "voice", 0, false).getTooltip(), ui::Section::clickTooltip);
    EXPECT_TRUE (ui::Section ("Program", true, "", 0, false).getTooltip().isEmpty());
}

TEST (Section, DrawsPanelAccentAndIcon)
{
    struct Case
    {
        bool large;
        juce::String key;
        juce::uint32 body;
    };

    // A small section uses the alternate panel colour at alpha 153 of 255, or 60 percent, and the
    // snapshot is compared with that transparency kept.
    const Case cases[] = {
        { true, "env", Palette::panelBackground },
        { false, "", juce::Colour (Palette::panelAlt).withAlpha ((juce::uint8) 153).getARGB() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.large);
        ui::Section section ("Delay", c.large, c.key, 0, false);
        section.accent = Palette::accentEffects;
        section.setSize (200, 120);
        // Header height is 30 px for large sections and 24 for small ones; half of it is the row
        // through the accent bar and the icon.
        const auto hh = c.large ? 30 : 24;

        const auto image = snapshotOf (section);
        EXPECT_TRUE (closeColours (image.getPixelAt (100, 80), juce::Colour (c.body)));
        EXPECT_TRUE (closeColours (image.getPixelAt (14, hh / 2), juce::Colour (Palette::accentEffects))); // the bar

        // The icon's left edge sits 8 px after the title.
        const juce::Font font (c.large ? 16.5f : 15.0f, juce::Font::bold);
        // Measures the title as it is drawn, in capitals with the same font and extra kerning. The
        // title starts at x = 24, so the icon begins at 24 plus the rounded-up width plus 8.
        const auto x0 = 24 + (int) std::ceil (font.withExtraKerningFactor (0.08f).getStringWidthFloat ("DELAY")) + 8;
        // The pixel must match the body exactly when the key is empty, so one line checks both
        // that a keyed section has an icon and that a keyless one has none.
        EXPECT_EQ (closeColours (image.getPixelAt (x0, hh / 2), juce::Colour (c.body)) == ::testing::AssertionSuccess(), c.key.isEmpty());
    }
}

TEST (Section, DropHighlightOutlinesInTheAccent)
{
    SectionRig rig;
    rig.section.accent = Palette::accentEnvelope;
    rig.section.itemDragEnter (dropOf ("clip:env:0"));

    // Samples the left edge halfway down the 180 px height, below the header, so the outline is
    // shown to run round the whole section.
    EXPECT_TRUE (closeColours (snapshotOf (rig.section).getPixelAt (1, 90), juce::Colour (Palette::accentEnvelope)));
}
