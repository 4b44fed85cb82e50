/*
 * Checks what the About overlay does with the mouse, how it is painted, and how it opens and
 * closes inside the editor. The fixture tests hand mouse events straight to a bare overlay whose
 * close action only counts, so one overlay can take many presses. FakeDialogs logs the page that
 * would be opened. The last test goes through the whole editor, where closing really removes the
 * overlay, but only after messages have been pumped.
 */
#include "OverlayTestSupport.h"

#include "EditorRig.h"

#include "FakeDialogs.h"
#include "ProductIdentity.h"
#include "overlays/AboutOverlay.h"
#include "overlays/VersionHotspot.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
    // With the advanced panel hidden the overlay is 1280 x 794: the panel spans (380, 255) to (900, 539) and the
    // link zone (550, 427) to (730, 453), right and bottom edges excluded.
    struct AboutFixture : ::testing::Test
    {
        AboutFixture() { overlay.setSize (1280, 794); }

        FakeDialogs dialogs;
        int closes = 0;
        // Declared after the counter its action changes and after the fake dialogs, so it is
        // destroyed before them.
        AboutOverlay overlay { [this]
                               {
                                   ++closes;
                               } };
    };

    // A place on the overlay and whether it lies in the link zone; the cursor test and the press
    // test share the list.
    struct Point
    {
        float x, y;
        bool onLink;
    };

    // The edges are tested from both sides: the zone ends at 550 + 180 = 730, so x = 729.9 is on
    // the link and 730.0 is not.
    const Point points[] {
        { 550.0f, 427.0f, true },
        { 729.9f, 452.9f, true },
        { 640.0f, 440.0f, true },
        { 549.9f, 440.0f, false },
        { 730.0f, 440.0f, false },
        { 640.0f, 426.9f, false },
        { 640.0f, 453.0f, false },
        { 640.0f, 300.0f, false }, // the title, inside the panel
        { 100.0f, 100.0f, false }, // the dimmed editor
    };

    juce::String describe (const Point& p) { return juce::String (p.x) + ", " + juce::String (p.y); }
} // namespace

TEST_F (AboutFixture, TheLinkZoneShowsTheHandUpToItsEdges)
{
    for (const auto& p : points)
    {
        SCOPED_TRACE (describe (p));
        // The overlay is kept from point to point, so the first point off the link also proves
        // that the hand goes away again.
        overlay.mouseMove (mouseEvent (overlay, { p.x, p.y }));

        const auto expected = p.onLink ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
        EXPECT_EQ (overlay.getMouseCursor(), juce::MouseCursor (expected));
    }
}

TEST_F (AboutFixture, APressOnTheLinkOpensThePageAndAnyOtherPressCloses)
{
    for (const auto& p : points)
    {
        SCOPED_TRACE (describe (p));
        dialogs.log.clear();
        // Both records start afresh for each point, as the overlay stays open after a press that
        // closes.
        closes = 0;

        overlay.mouseDown (mouseEvent (overlay, { p.x, p.y }));

        EXPECT_EQ (closes, p.onLink ? 0 : 1);
        EXPECT_EQ (dialogs.log, p.onLink ? juce::StringArray ("browse: " + ProductIdentity::makerWebAddress) : juce::StringArray());
    }
}

TEST (AboutOverlay, WithoutACloseActionAPressDoesNothing)
{
    // The braces pass an empty action. The test passes when the press returns without trying to
    // call it.
    AboutOverlay overlay ({});
    overlay.setSize (1280, 794);
    overlay.mouseDown (mouseEvent (overlay, { 10.0f, 10.0f }));
}

TEST_F (AboutFixture, PanelIsCentredInTheVisibleHeightAndTheLinkLightsUpOnHover)
{
    const juce::Colour panel (Palette::panelBackground);
    // The panel is 284 high, and (794 - 284) / 2 = 255 is its top. The samples keep two or three
    // pixels away from the edges at 255 and 539.
    EXPECT_FALSE (looksLike (pixelAt (overlay, 640, 253), panel));
    EXPECT_TRUE (looksLike (pixelAt (overlay, 640, 257), panel));
    EXPECT_TRUE (looksLike (pixelAt (overlay, 640, 536), panel));
    EXPECT_FALSE (looksLike (pixelAt (overlay, 640, 541), panel));

    // Looks for a single pixel in the full colour, since the smoothed edges of the letters blend
    // with the background.
    auto linkInk = [this] (juce::Colour colour)
    {
        const auto image = overlay.createComponentSnapshot ({ 550, 427, 180, 26 }, false, 1.0f);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (looksLike (image.getPixelAt (x, y), colour))
                    return true;
        return false;
    };

    EXPECT_TRUE (linkInk (juce::Colour (Palette::valueColour)));
    overlay.mouseMove (mouseEvent (overlay, { 640.0f, 440.0f }));
    EXPECT_TRUE (linkInk (juce::Colour (Palette::textPrimary)));
    EXPECT_FALSE (linkInk (juce::Colour (Palette::valueColour)));
}

TEST (AboutInEditor, HotspotOpensThePanelCentredInTheVisibleAreaAndOnlyTheLinkKeepsIt)
{
    EditorRig rig;
    FakeDialogs dialogs;
    // The expected height of 794 holds only while the advanced panel is hidden.
    ASSERT_FALSE (rig.processor.advancedShown.load());

    auto& hotspot = findChild<VersionHotspot> (rig.root(), [] (VersionHotspot&)
                                               {
                                                   return true;
                                               });
    EXPECT_EQ (hotspot.getTooltip(), "About " + ProductIdentity::name);
    click (hotspot);

    // Looks the overlay up anew each time, because a pointer kept from before would dangle once it
    // has closed. JUCE paints the last child on top, so this also checks that nothing covers it.
    auto about = [&rig]() -> AboutOverlay*
    {
        auto* last = rig.root().getChildren().getLast();
        return dynamic_cast<AboutOverlay*> (last);
    };

    ASSERT_NE (about(), nullptr) << "the overlay lies above everything else";
    EXPECT_EQ (about()->getBounds(), juce::Rectangle<int> (0, 0, 1280, 794));
    EXPECT_TRUE (looksLike (pixelAt (*about(), 640, 257), juce::Colour (Palette::panelBackground)));

    about()->mouseDown (mouseEvent (*about(), { 640.0f, 440.0f }));
    pumpMessages();
    ASSERT_NE (about(), nullptr);

    // This point lies inside the panel, on the title: there, too, a press closes.
    about()->mouseDown (mouseEvent (*about(), { 640.0f, 300.0f }));
    EXPECT_NE (about(), nullptr) << "closing waits until the press has been handled";
    pumpMessages();
    EXPECT_EQ (about(), nullptr);
}
