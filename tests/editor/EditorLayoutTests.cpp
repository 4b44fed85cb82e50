/*
 * Holds the editor's page to fixed positions, colours and tab behaviour. Each test builds its own
 * EditorRig and reads the real components from it, with areas taken relative to the page so that
 * nesting doesn't matter. The tables are the expected layout: moving a control, adding a section
 * or changing the build order means changing them too. The last test derives its expectation from
 * the bound widgets instead, to match the modulation rings with the knobs.
 */
#include "EditorRig.h"
#include "ModMatrix.h"
#include "ParamDef.h"
#include "ui/Knob.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
    // Turns a widget's parameter index into its id, so that the tables and failure messages name a
    // control readably and modDestinationForParam can look it up.
    juce::String idOf (const ui::Bound& widget)
    {
        return paramDefs()[(size_t) widget.paramIndex].id;
    }
} // namespace

// Compares widgets and table row by row, so order counts as much as position and a new control
// needs its row at the place where it is built. Rows may share an area, as the three oscillator
// pages do with o1a, o2a and o3a, and one id may come up more than once, as ale does with three
// different areas.
TEST (EditorLayout, EveryBoundControlSitsAtItsPlaceOnThePage)
{
    struct Case
    {
        const char* id; // a step grid is bound to the arpeggiator length
        juce::Rectangle<int> area;
    };

    // In the order the page is built.
    const Case cases[] {
        { "cat", { 28, 150, 164, 26 } },
        { "bpm", { 192, 122, 86, 100 } },
        { "o1a", { 630, 40, 278, 26 } },
        { "o1s", { 628, 84, 66, 136 } },
        { "o1c", { 700, 84, 66, 136 } },
        { "o1f", { 772, 84, 66, 136 } },
        { "mx1", { 844, 84, 66, 136 } },
        { "o2a", { 630, 40, 278, 26 } },
        { "o2s", { 628, 84, 66, 136 } },
        { "o2c", { 700, 84, 66, 136 } },
        { "o2f", { 772, 84, 66, 136 } },
        { "mx2", { 844, 84, 66, 136 } },
        { "o3a", { 630, 40, 278, 26 } },
        { "o3s", { 628, 84, 66, 136 } },
        { "o3c", { 700, 84, 66, 136 } },
        { "o3f", { 772, 84, 66, 136 } },
        { "mx3", { 844, 84, 66, 136 } },
        { "vmo", { 310, 38, 138, 26 } },
        { "osx", { 454, 38, 138, 26 } },
        { "vun", { 318, 70, 74, 78 } },
        { "vde", { 414, 70, 74, 78 } },
        { "ode", { 510, 70, 74, 78 } },
        { "gld", { 318, 148, 74, 78 } },
        { "bdo", { 414, 148, 74, 78 } },
        { "bup", { 510, 148, 74, 78 } },
        { "cut", { 24, 282, 124, 140 } },
        { "res", { 52, 414, 66, 70 } },
        { "fty", { 160, 284, 180, 26 } },
        { "fch", { 352, 284, 250, 26 } },
        { "fcv", { 352, 284, 250, 26 } },
        { "fen", { 160, 316, 74, 78 } },
        { "fes", { 248, 316, 74, 78 } },
        { "fkb", { 336, 316, 74, 78 } },
        { "ffm", { 424, 316, 74, 78 } },
        { "nze", { 160, 408, 74, 76 } },
        { "drv", { 248, 408, 74, 76 } },
        { "xeq", { 336, 408, 74, 76 } },
        { "vcs", { 424, 408, 74, 76 } },
        { "mix", { 512, 408, 74, 76 } },
        { "psm", { 640, 296, 108, 26 } },
        { "psp", { 752, 276, 58, 70 } },
        { "xch", { 816, 296, 96, 26 } },
        { "xdm", { 642, 376, 126, 24 } },
        { "xdt", { 642, 406, 42, 70 } },
        { "xdf", { 686, 406, 42, 70 } },
        { "xdl", { 730, 406, 42, 70 } },
        { "xrt", { 786, 392, 42, 76 } },
        { "xrm", { 830, 392, 42, 76 } },
        { "xrl", { 874, 392, 42, 76 } },
        { "e1a", { 28, 536, 90, 110 } },
        { "e1d", { 124, 536, 90, 110 } },
        { "e1s", { 220, 536, 90, 110 } },
        { "e1r", { 316, 536, 90, 110 } },
        { "e1x", { 36, 650, 240, 24 } },
        { "e2a", { 28, 536, 90, 110 } },
        { "e2d", { 124, 536, 90, 110 } },
        { "e2s", { 220, 536, 90, 110 } },
        { "e2r", { 316, 536, 90, 110 } },
        { "e2x", { 36, 650, 240, 24 } },
        { "e3a", { 28, 536, 90, 110 } },
        { "e3d", { 124, 536, 90, 110 } },
        { "e3s", { 220, 536, 90, 110 } },
        { "e3r", { 316, 536, 90, 110 } },
        { "e3x", { 36, 650, 240, 24 } },
        { "l1w", { 450, 548, 236, 28 } },
        { "l1m", { 450, 594, 236, 30 } },
        { "l1s", { 704, 534, 126, 144 } },
        { "l2w", { 450, 548, 236, 28 } },
        { "l2m", { 450, 594, 236, 30 } },
        { "l2s", { 704, 534, 126, 144 } },
        { "l3w", { 450, 548, 236, 28 } },
        { "l3m", { 450, 594, 236, 30 } },
        { "l3s", { 704, 534, 126, 144 } },
        { "asd", { 870, 540, 184, 26 } },
        { "asg", { 1066, 540, 184, 26 } },
        { "ale", { 866, 574, 388, 100 } },
        { "g1s", { 870, 560, 240, 28 } },
        { "g1a", { 1130, 534, 120, 140 } },
        { "t1a", { 870, 552, 380, 28 } },
        { "t1b", { 870, 592, 380, 28 } },
        { "t2a", { 870, 552, 380, 28 } },
        { "t2b", { 870, 592, 380, 28 } },
        { "aen", { 30, 788, 96, 24 } },
        { "ala", { 30, 820, 96, 24 } },
        { "ast", { 126, 786, 180, 28 } },
        { "asp", { 126, 820, 180, 28 } },
        { "agl", { 40, 862, 70, 80 } },
        { "aos", { 130, 862, 70, 80 } },
        { "ale", { 220, 862, 70, 80 } },
        { "ale", { 340, 782, 908, 242 } },
        { "knf", { 30, 1088, 270, 26 } },
        { "knq", { 310, 1088, 270, 26 } },
        { "knm", { 590, 1088, 270, 26 } },
        { "en1", { 870, 1088, 270, 26 } },
        { "en2", { 30, 1118, 270, 26 } },
        { "en3", { 310, 1118, 270, 26 } },
        { "en4", { 590, 1118, 270, 26 } },
        { "mrp", { 1170, 1078, 80, 70 } },
        { "kmi", { 30, 1208, 120, 24 } },
        { "kce", { 30, 1240, 150, 24 } },
        { "kky", { 190, 1208, 150, 26 } },
        { "ksc", { 190, 1240, 230, 26 } },
        { "kot", { 430, 1202, 70, 80 } },
        { "c1", { 520, 1226, 98, 26 } },
        { "c2", { 624, 1226, 98, 26 } },
        { "c3", { 728, 1226, 98, 26 } },
        { "c4", { 832, 1226, 98, 26 } },
        { "c5", { 936, 1226, 98, 26 } },
        { "c6", { 1040, 1226, 98, 26 } },
        { "c7", { 1144, 1226, 98, 26 } },
    };

    EditorRig rig;
    const auto& widgets = rig.boundWidgets();
    // Stops the test on a mismatch, because the loop below indexes the table by the number of
    // widgets.
    ASSERT_EQ (widgets.size(), std::size (cases));

    for (size_t i = 0; i < widgets.size(); ++i)
    {
        SCOPED_TRACE (juce::String (i) + " " + cases[i].id);
        EXPECT_EQ (idOf (*widgets[i]), cases[i].id);
        EXPECT_EQ (rig.pageArea (*dynamic_cast<juce::Component*> (widgets[i])), cases[i].area);
    }
}

TEST (EditorLayout, TabsSitRightAlignedInTheirHeaderAndPagesFillTheBody)
{
    struct Case
    {
        const char* title;
        // Left edges of the tabs, 4 pixels apart, with the last ending 12 pixels before the right
        // edge of the page area. For the oscillators that is 812, 846 and 880 with a width of 30:
        // the last ends at 910, and the page at 616 + 306 = 922.
        std::vector<int> tabXs;
        int tabY, tabWidth;
        juce::Rectangle<int> pageArea;
        juce::uint32 accent;
    };

    const Case cases[] {
        { "Oscillator", { 812, 846, 880 }, 6, 30, { 616, 30, 306, 200 }, Palette::accentOscillator },
        { "Envelope", { 314, 348, 382 }, 508, 30, { 16, 532, 408, 150 }, Palette::accentEnvelope },
        { "LFO", { 734, 768, 802 }, 508, 30, { 436, 532, 408, 150 }, Palette::accentLfo },
        { "Operators", { 1024, 1082, 1140, 1198 }, 508, 54, { 856, 532, 408, 150 }, Palette::accentOperators },
    };

    EditorRig rig;
    // The 14 sections are the four tabbed ones here and the ten in the accent test below; the 13
    // tabs are 3 + 3 + 3 + 4.
    EXPECT_EQ (rig.sections().size(), 14u);
    EXPECT_EQ (rig.tabButtons().size(), 13u);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        auto& section = rig.section (c.title);
        EXPECT_EQ (section.accent, c.accent);
        const auto tabs = rig.tabsOf (section);
        ASSERT_EQ (tabs.size(), c.tabXs.size());

        for (size_t i = 0; i < tabs.size(); ++i)
        {
            EXPECT_EQ (rig.pageArea (*tabs[i]), juce::Rectangle<int> (c.tabXs[i], c.tabY, c.tabWidth, 20));
            EXPECT_EQ (tabs[i]->colour, c.accent);
            EXPECT_EQ (tabs[i]->selected, i == 0);
        }

        int pages = 0;

        for (auto* child : section.getChildren())
        {
            // In a tabbed section, whatever child is not a tab button counts as a page, so a
            // further child of another kind would break the count below.
            if (dynamic_cast<ui::TabButton*> (child) != nullptr)
                continue;

            EXPECT_EQ (rig.pageArea (*child), c.pageArea);
            // Still zero only for the first page met, so that one must be visible and the later
            // ones hidden, though all of them fill the same area.
            EXPECT_EQ (child->isVisible(), pages == 0);
            ++pages;
        }

        EXPECT_EQ (pages, (int) tabs.size());
    }
}

// Covers the sections without tabs. Delay and Reverb take the accent of Effects but have the
// smaller header.
TEST (EditorLayout, SectionsTakeTheAccentOfTheirTitle)
{
    const std::pair<const char*, juce::uint32> cases[] {
        { "Program", Palette::accentDefault },
        { "Voice", Palette::accentDefault },
        { "Modulation Matrix", Palette::accentModulation },
        { "Filter & Mix", Palette::accentFilter },
        { "Effects", Palette::accentEffects },
        { "Delay", Palette::accentEffects },
        { "Reverb", Palette::accentEffects },
        { "Arpeggiator", Palette::accentArpeggiator },
        { "Knobs", Palette::accentDefault },
        { "Keyboard", Palette::accentDefault },
    };

    EditorRig rig;

    for (auto& [title, accent] : cases)
    {
        SCOPED_TRACE (title);
        EXPECT_EQ (rig.section (title).accent, accent);
        // Wrapped in juce::String to compare the text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ (rig.section (title).largeHeader, juce::String (title) != "Delay" && juce::String (title) != "Reverb");
    }
}

TEST (EditorLayout, AClickedTabShowsItsPageAndMovesTheClipboardInstanceWhereThereIsOne)
{
    EditorRig rig;

    auto& envelope = rig.section ("Envelope");
    auto envTabs = rig.tabsOf (envelope);
    // Calls the tab's handler directly with its index, so no mouse event or window is needed.
    envTabs[2]->onClick (2);

    for (size_t i = 0; i < envTabs.size(); ++i)
        EXPECT_EQ (envTabs[i]->selected, i == 2);

    EXPECT_EQ (envelope.instance, 2);
    EXPECT_EQ (envTabs[0]->groupKey, "env");

    // The operators share one clipboard entry: their tabs change the page, not the instance, and take no copies.
    auto& operators = rig.section ("Operators");
    auto opsTabs = rig.tabsOf (operators);
    opsTabs[1]->onClick (1);
    EXPECT_TRUE (opsTabs[1]->selected);
    EXPECT_EQ (operators.instance, 0);
    EXPECT_TRUE (opsTabs[1]->groupKey.isEmpty());

    // Counts the visible pages, because a page left showing would lie over or under the new one in
    // the same area.
    int shownPages = 0;

    for (auto* child : operators.getChildren())
        if (dynamic_cast<ui::TabButton*> (child) == nullptr && child->isVisible())
            ++shownPages;

    EXPECT_EQ (shownPages, 1);
}

// Builds the expected pairs in the order of the bound widgets, and the comparison covers that
// order, the knob itself and its destination. A knob missing from the rings, listed twice or tied
// to another destination fails the test.
TEST (EditorLayout, EveryKnobOfAModulationDestinationGetsOneRing)
{
    EditorRig rig;
    std::vector<std::pair<ui::Knob*, int>> expected;

    for (auto* widget : rig.boundWidgets())
        if (auto* knob = dynamic_cast<ui::Knob*> (widget))
            if (const auto destination = modDestinationForParam (idOf (*knob)); destination >= 0)
                expected.emplace_back (knob, destination);

    // Without this, two empty lists would be equal and the test would pass with no ring at all.
    EXPECT_FALSE (expected.empty());
    EXPECT_EQ (rig.modKnobs(), expected);

    // The overlay lies over the whole page, above every section.
    ASSERT_NE (rig.ringOverlay(), nullptr);
    EXPECT_EQ (rig.ringOverlay()->getBounds(), rig.page().getLocalBounds());
    // JUCE paints children in list order, so the last one lies on top of its siblings.
    EXPECT_EQ (rig.page().getChildren().getLast(), rig.ringOverlay());
}
