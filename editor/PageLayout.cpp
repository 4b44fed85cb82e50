// The editor page, built once in the order it is drawn: one line per control, with its place in page
// coordinates (x, y, width, height of the 1280-wide design; the page starts 52 pixels below the window's top).
// Sel = combo box with its caption share in percent, Knob, Radio, Check, Grid = sixteen steps at once.
#include "SorvaneEditor.h"

#include "EditorTexts.h"
#include "SorvaneProcessor.h"
#include "mmod/RoutesView.h"
#include "ui/Palette.h"
#include "ui/Section.h"
#include "ui/Select.h"
#include "ui/TabButton.h"

// Children added later are drawn over earlier ones, so the order of these calls is also the
// stacking order. The builders below give page coordinates even for nested controls: a control in
// a section, or a section inside another, is described by its position on the page and not within
// its parent. A second call would append to the widget lists again.
void SorvaneEditor::buildLayout()
{
    buildProgramSection();
    buildUpperSections();
    buildTabbedSections();
    buildAdvancedPanel();
    buildRingOverlay();
}

void SorvaneEditor::buildProgramSection()
{
    auto& program = *addSection (page, { 16, 0, 270, 230 }, "Program", true, {}, false);

    // Pairs each button with the address of its tooltip so that one loop can place them all; a
    // sixth entry needs the loop's bound of 5 raised too.
    const std::pair<juce::TextButton*, const juce::String*> actions[] {
        { &loadButton, &EditorTexts::loadTooltip },
        { &saveButton, &EditorTexts::saveTooltip },
        { &initButton, &EditorTexts::initTooltip },
        { &sendButton, &EditorTexts::sendTooltip },
        { &fetchButton, &EditorTexts::fetchTooltip },
    };

    for (int k = 0; k < 5; ++k)
    {
        actions[k].first->setTooltip (*actions[k].second);
        // Steps of 50 with 46-wide buttons leave gaps of 4: the left edges run 28, 78, 128, 178,
        // 228, and the last button ends at 274, inside the section's right edge at 286.
        placeChild (program, *actions[k].first, { 28 + 50 * k, 38, 46, 26 });
    }

    loadButton.onClick = [this]
    {
        onLoadClicked();
    };
    saveButton.onClick = [this]
    {
        onSaveClicked();
    };
    initButton.onClick = [this]
    {
        onInitClicked();
    };
    sendButton.onClick = [this]
    {
        onSendClicked();
    };
    fetchButton.onClick = [this]
    {
        onFetchClicked();
    };

    randButton.setTooltip (EditorTexts::randTooltip);
    randButton.onClick = [this]
    {
        onRandClicked();
    };
    placeChild (program, randButton, { 150, 83, 50, 26 });

    nameEditor.setFont (juce::Font (20.0f, juce::Font::bold));
    nameEditor.setInputRestrictions (8, {});
    nameEditor.setTooltip (EditorTexts::nameTooltip);
    // Typing only sets the flag; the name is committed by Return or by leaving the field.
    nameEditor.onTextChange = [this]
    {
        nameEdited = true;
    };
    // Pressing Return and then leaving the field runs onNameChanged twice for one edit, so it has
    // to cope with a call where nothing has changed since the last.
    const std::function<void()> commitName = [this]
    {
        onNameChanged();
    };
    nameEditor.onReturnKey = commitName;
    nameEditor.onFocusLost = commitName;
    placeChild (program, nameEditor, { 28, 80, 116, 32 });

    addSelect (program, { 28, 150, 164, 26 }, "cat", 45);
    addKnob (program, { 192, 122, 86, 100 }, "bpm");
}

void SorvaneEditor::buildUpperSections()
{
    // The id list of each tab repeats the knob ids of oscIds below, without the select in column
    // 0; keep both in step when a control changes.
    const auto oscPages = addTabbedSection ({ { 616, 0, 306, 230 }, "Oscillator", "osc", { "1", "2", "3" }, { -1, -1, -1 }, { { "o1s", "o1c", "o1f", "mx1" }, { "o2s", "o2c", "o2f", "mx2" }, { "o3s", "o3c", "o3f", "mx3" } } });
    const char* oscIds[3][5] {
        { "o1a", "o1s", "o1c", "o1f", "mx1" },
        { "o2a", "o2s", "o2c", "o2f", "mx2" },
        { "o3a", "o3s", "o3c", "o3f", "mx3" },
    };

    for (int osc = 0; osc < 3; ++osc)
    {
        auto& oscPage = *oscPages[(size_t) osc];
        addSelect (oscPage, { 630, 40, 278, 26 }, oscIds[osc][0]);

        // Column 0 was the select, so knob k reads column k + 1: on the first page k = 3 takes
        // mx1, at x = 844.
        for (int k = 0; k < 4; ++k)
            addKnob (oscPage, { 628 + 72 * k, 84, 66, 136 }, oscIds[osc][k + 1]);
    }

    auto& voice = *addSection (page, { 298, 0, 306, 230 }, "Voice", true, "voice", false);
    addSelect (voice, { 310, 38, 138, 26 }, "vmo");
    addSelect (voice, { 454, 38, 138, 26 }, "osx");
    addKnob (voice, { 318, 70, 74, 78 }, "vun");
    addKnob (voice, { 414, 70, 74, 78 }, "vde");
    addKnob (voice, { 510, 70, 74, 78 }, "ode");
    addKnob (voice, { 318, 148, 74, 78 }, "gld");
    addKnob (voice, { 414, 148, 74, 78 }, "bdo");
    addKnob (voice, { 510, 148, 74, 78 }, "bup");

    auto& matrix = *addSection (page, { 934, 0, 330, 486 }, "Modulation Matrix", true, "matrices", false);
    routesView = std::make_unique<mmod::RoutesView> (processor);
    placeChild (matrix, *routesView, { 946, 30, 306, 448 });

    auto& filter = *addSection (page, { 16, 246, 600, 240 }, "Filter & Mix", true, "filter", false);
    addKnob (filter, { 24, 282, 124, 140 }, "cut");
    addKnob (filter, { 52, 414, 66, 70 }, "res");
    addSelect (filter, { 160, 284, 180, 26 }, "fty");
    // fch and fcv lie in the same rectangle, so only one of them may show at a time; the two lists
    // keep them apart.
    fw3Widgets.push_back (addRadio (filter, { 352, 284, 250, 26 }, "fch"));
    fw2Widgets.push_back (addRadio (filter, { 352, 284, 250, 26 }, "fcv"));
    addKnob (filter, { 160, 316, 74, 78 }, "fen");
    addKnob (filter, { 248, 316, 74, 78 }, "fes");
    addKnob (filter, { 336, 316, 74, 78 }, "fkb");
    addKnob (filter, { 424, 316, 74, 78 }, "ffm");
    addCaption (filter, { 160, 396, 80, 14 }, "Mix");
    addKnob (filter, { 160, 408, 74, 76 }, "nze");
    addKnob (filter, { 248, 408, 74, 76 }, "drv");
    addKnob (filter, { 336, 408, 74, 76 }, "xeq");
    addKnob (filter, { 424, 408, 74, 76 }, "vcs");
    addKnob (filter, { 512, 408, 74, 76 }, "mix");

    auto& effects = *addSection (page, { 628, 246, 294, 240 }, "Effects", true, "fx", false);
    addCaption (effects, { 640, 280, 100, 14 }, "Pan");
    addSelect (effects, { 640, 296, 108, 26 }, "psm");
    addKnob (effects, { 752, 276, 58, 70 }, "psp");
    addCaption (effects, { 816, 280, 100, 14 }, "Chorus");
    addSelect (effects, { 816, 296, 96, 26 }, "xch");

    // A child of effects, yet still in page coordinates: 636, 350 lies 8 right of and 104 below
    // the corner of the Effects section.
    auto& delay = *addSection (effects, { 636, 350, 138, 130 }, "Delay", false, "delay", false);
    addSelect (delay, { 642, 376, 126, 24 }, "xdm");
    addKnob (delay, { 642, 406, 42, 70 }, "xdt");
    addKnob (delay, { 686, 406, 42, 70 }, "xdf");
    addKnob (delay, { 730, 406, 42, 70 }, "xdl");

    auto& reverb = *addSection (effects, { 780, 350, 136, 130 }, "Reverb", false, "reverb", false);
    addKnob (reverb, { 786, 392, 42, 76 }, "xrt");
    addKnob (reverb, { 830, 392, 42, 76 }, "xrm");
    addKnob (reverb, { 874, 392, 42, 76 }, "xrl");
}

void SorvaneEditor::buildTabbedSections()
{
    const auto envPages = addTabbedSection ({ { 16, 502, 408, 180 }, "Envelope", "env", { "1", "2", "3" }, { 12, 14, 16 }, { { "e1a", "e1d", "e1s", "e1r" }, { "e2a", "e2d", "e2s", "e2r" }, { "e3a", "e3d", "e3s", "e3r" } } });
    const char* envIds[3][5] {
        { "e1a", "e1d", "e1s", "e1r", "e1x" },
        { "e2a", "e2d", "e2s", "e2r", "e2x" },
        { "e3a", "e3d", "e3s", "e3r", "e3x" },
    };

    for (int env = 0; env < 3; ++env)
    {
        auto& envPage = *envPages[(size_t) env];

        for (int k = 0; k < 4; ++k)
            addKnob (envPage, { 28 + 96 * k, 536, 90, 110 }, envIds[env][k]);

        // The fifth id of each row is the check box; it is not in the tab's id list above, which
        // names only the four knobs.
        addCheck (envPage, { 36, 650, 240, 24 }, envIds[env][4]);
    }

    const auto lfoPages = addTabbedSection ({ { 436, 502, 408, 180 }, "LFO", "lfo", { "1", "2", "3" }, { 18, 24, 30 }, { { "l1s" }, { "l2s" }, { "l3s" } } });
    const char* lfoIds[3][3] {
        { "l1w", "l1m", "l1s" },
        { "l2w", "l2m", "l2s" },
        { "l3w", "l3m", "l3s" },
    };

    for (int lfo = 0; lfo < 3; ++lfo)
    {
        auto& lfoPage = *lfoPages[(size_t) lfo];
        addSelect (lfoPage, { 450, 548, 236, 28 }, lfoIds[lfo][0]);
        addRadio (lfoPage, { 450, 594, 236, 30 }, lfoIds[lfo][1]);
        addKnob (lfoPage, { 704, 534, 126, 144 }, lfoIds[lfo][2]);
    }

    const auto opsPages = addTabbedSection ({ { 856, 502, 408, 180 }, "Operators", "ops", { "LAG", "MULT 1", "MULT 2", "STEP" }, { 41, 42, 43, 36 }, { {}, {}, {}, {} } });
    // The section just added has four tabs, so LAG is fourth from the end and STEP is last; with
    // 13 buttons these are indexes 9 and 12. Adding another tabbed section between that call and
    // these lines, or reordering the tab names, would make both pointers refer to the wrong tabs.
    const auto numTabs = tabButtons.size();
    lagTab = tabButtons[numTabs - 4];
    stepTab = tabButtons[numTabs - 1];
    fw3Widgets.push_back (stepTab);

    auto& step = *opsPages[3];
    // The downcast is unchecked and holds only while addSelect really creates a ui::Select.
    static_cast<ui::Select*> (addSelect (step, { 870, 540, 184, 26 }, "asd", 40))->label = "Update";
    static_cast<ui::Select*> (addSelect (step, { 1066, 540, 184, 26 }, "asg", 40))->label = "Polarity";
    addStepGrid (step, { 866, 574, 388, 100 }, "s", { "Low", "Middle", "High", "Random" });

    auto& lag = *opsPages[0];
    addCaption (lag, { 870, 542, 120, 14 }, "Source");
    addSelect (lag, { 870, 560, 240, 28 }, "g1s");
    addKnob (lag, { 1130, 534, 120, 140 }, "g1a");

    const char* multIds[2][2] { { "t1a", "t1b" }, { "t2a", "t2b" } };

    for (int mult = 0; mult < 2; ++mult)
    {
        // Page 0 is LAG, so mult 0 goes to page 1 and mult 1 to page 2.
        auto& multPage = *opsPages[(size_t) mult + 1];
        static_cast<ui::Select*> (addSelect (multPage, { 870, 552, 380, 28 }, multIds[mult][0], 28))->label = "Source A";
        static_cast<ui::Select*> (addSelect (multPage, { 870, 592, 380, 28 }, multIds[mult][1], 28))->label = "Source B";
    }
}

void SorvaneEditor::buildAdvancedPanel()
{
    // A click must not flip the button's toggle state by itself; the handler works out the new
    // state from processor.advancedShown, so that flag decides what is shown.
    advancedButton.setClickingTogglesState (false);
    advancedButton.setTooltip (EditorTexts::advancedTooltip);
    advancedButton.onClick = [this]
    {
        setAdvancedVisible (! processor.advancedShown.load(), 0);
    };
    placeChild (page, advancedButton, { 16, 698, 170, 32 });

    // addChildComponent, unlike addAndMakeVisible, does not show the panel, so it stays hidden
    // until something makes it visible.
    page.addChildComponent (advancedPanel);
    // 746 + 558 ends at 1304 on the page, which with the 52-pixel header gives
    // EditorSizeRule::designHeight, 1356; the two must change together.
    advancedPanel.setBounds (0, 746, 1280, 558);

    auto& arp = *addSection (advancedPanel, { 16, 746, 1248, 290 }, "Arpeggiator", true, "arp", false);
    addCheck (arp, { 30, 788, 96, 24 }, "aen");
    addCheck (arp, { 30, 820, 96, 24 }, "ala");
    addSelect (arp, { 126, 786, 180, 28 }, "ast", 32);
    addSelect (arp, { 126, 820, 180, 28 }, "asp", 32);
    addKnob (arp, { 40, 862, 70, 80 }, "agl");
    addKnob (arp, { 130, 862, 70, 80 }, "aos");
    addKnob (arp, { 220, 862, 70, 80 }, "ale");
    addStepGrid (arp, { 340, 782, 908, 242 }, "a", { "Arp note", "Rest", "Tie", "Lowest", "Note 1", "Note 2", "Note 3", "Note 4", "Note 5", "Note 6", "Highest", "Chord" });

    auto& knobs = *addSection (advancedPanel, { 16, 1052, 1248, 100 }, "Knobs", true, "knobs", false);
    const char* assignIds[] { "knf", "knq", "knm", "en1", "en2", "en3", "en4" };

    // Four to a row: k = 0 to 3 sit at y = 1088 and k = 4 to 6 at y = 1118, so k = 5 lands at x =
    // 310 in the second row.
    for (int k = 0; k < 7; ++k)
        addSelect (knobs, { 30 + 280 * (k % 4), k < 4 ? 1088 : 1118, 270, 26 }, assignIds[k], 40);

    fw3Widgets.push_back (addKnob (knobs, { 1170, 1078, 80, 70 }, "mrp"));

    auto& keyboard = *addSection (advancedPanel, { 16, 1168, 1248, 120 }, "Keyboard", true, "keyboard", false);
    // Listing the section is enough for its controls, as hiding a JUCE parent hides its children.
    // It starts at page y 1168, exactly where the firmware 2 content height of 1220 ends once the
    // 52-pixel header is taken off.
    fw3Widgets.push_back (&keyboard);
    addCheck (keyboard, { 30, 1208, 120, 24 }, "kmi");
    addCheck (keyboard, { 30, 1240, 150, 24 }, "kce");
    addSelect (keyboard, { 190, 1208, 150, 26 }, "kky", 40);
    addSelect (keyboard, { 190, 1240, 230, 26 }, "ksc", 30);
    addKnob (keyboard, { 430, 1202, 70, 80 }, "kot");

    const char* degreeIds[] { "c1", "c2", "c3", "c4", "c5", "c6", "c7" };

    // n counts from 1 for the caption, hence n - 1 for the id and the x offset: degree 7 uses c7
    // at x = 1144 and its select ends at 1242.
    for (int n = 1; n <= 7; ++n)
    {
        addCaption (keyboard, { 520 + 104 * (n - 1), 1208, 100, 14 }, "Degree " + juce::String (n));
        addSelect (keyboard, { 520 + 104 * (n - 1), 1226, 98, 26 }, degreeIds[n - 1]);
    }
}
