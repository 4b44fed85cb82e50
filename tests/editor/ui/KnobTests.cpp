/*
 * Feeds synthetic mouse, wheel and drag-and-drop events straight to a knob's handlers and reads
 * the result from the processor, where the parameter value lives. Dragging turns pixels into
 * steps, the wheel moves one step per event, and a right click or double click restores the
 * default. Other tests cover the repaint and tooltip logic in refresh(), the geometry helpers
 * behind the value arc, and the pixels drawn. Modulation drops need the knob to sit inside a
 * component that implements the route interface, which a recorder stands in for.
 */
#include "ModMatrix.h"
#include "WidgetTestSupport.h"
#include "ui/EditorLinks.h"
#include "ui/Knob.h"
#include "ui/KnobGeometry.h"
#include "ui/Palette.h"

namespace
{
    // Reads and writes go through the processor's current part, the one the knobs under test edit.
    struct KnobRig : ProcessorRig
    {
        int get (const char* id) { return processor.getParam (processor.currentPart, findParam (id)); }
        void set (const char* id, int value) { processor.setParam (processor.currentPart, findParam (id), value); }
    };

    /** The editor's side of a modulation drop: records the routes asked for. */
    struct RouteRecorder : juce::Component,
                           ui::ModRouteAdder
    {
        void addModRoute (int source, int destination) override { routes.push_back ({ source, destination }); }
        std::vector<std::pair<int, int>> routes;
    };

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

    /** Presses at the origin and drags in steps of (dx, dy). */
    void drag (ui::Knob& knob, int steps, float dx, float dy, juce::ModifierKeys mods = leftButton)
    {
        // Event positions are absolute, not increments: step i lies at i times (dx, dy) from the
        // press, so ten steps of 10 px end at 100 px. Each drag event also carries the origin as
        // its press position.
        knob.mouseDown (mouseEvent (knob, {}, mods));

        for (int i = 1; i <= steps; ++i)
            knob.mouseDrag (mouseEvent (knob, { dx * (float) i, dy * (float) i }, mods, juce::Point<float>()));
    }
} // namespace

TEST (Knob, DragMovesByPixelsTimesTheCappedRange)
{
    struct Case
    {
        const char* id;
        int start;
        float dx, dy;
        juce::ModifierKeys mods;
        int expected;
    };

    // The change is (right minus down) pixels * 0.007 * range, with the range capped at 127 and
    // the result rounded. For "res" 100 px give 100 * 0.007 * 127 = 88.9, so 89. "cut" would reach
    // 178 without the cap. Shift or ctrl divides the change by ten.
    const Case cases[] = {
        { "res", 0, 10.0f, 0.0f, leftButton, 89 }, // 100 px: 88.9 steps
        { "res", 0, 0.0f, -10.0f, leftButton, 89 }, // up raises like right
        { "res", 0, 10.0f, 10.0f, leftButton, 0 }, // right and down cancel out
        { "res", 0, 10.0f, 0.0f, shift, 9 }, // fine: 8.89 steps
        { "res", 0, 10.0f, 0.0f, ctrl, 9 },
        { "res", 100, -5.0f, 0.0f, leftButton, 56 }, // 100 - 44.45
        { "cut", 0, 10.0f, 0.0f, leftButton, 89 }, // a 0..255 range moves no faster
        { "o1c", 64, 1.0f, 0.0f, leftButton, 67 }, // 48 steps: 10 px * 0.007 * 48 = 3.36
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " from " + juce::String (c.start) + " by " + juce::String (c.dx * 10) + "," + juce::String (c.dy * 10));
        KnobRig rig;
        rig.set (c.id, c.start);
        ui::Knob knob (rig.processor, c.id);
        knob.setSize (66, 136);

        drag (knob, 10, c.dx, c.dy, c.mods);

        EXPECT_EQ (rig.get (c.id), c.expected);
    }
}

// Travel beyond an end of the range must not be saved up, or the user would have to drag all of it
// back before the knob moved. At the lower end, 10 px back from 0 give 8.89, so 9.
TEST (Knob, DragHeldAtAnEndRespondsAtOnceWhenReversed)
{
    KnobRig rig;
    rig.set ("res", 120);
    ui::Knob knob (rig.processor, "res");
    knob.setSize (66, 136);

    knob.mouseDown (mouseEvent (knob, {}));
    knob.mouseDrag (mouseEvent (knob, { 100.0f, 0.0f }, leftButton, juce::Point<float>()));
    EXPECT_EQ (rig.get ("res"), 127);

    knob.mouseDrag (mouseEvent (knob, { 90.0f, 0.0f }, leftButton, juce::Point<float>()));
    EXPECT_EQ (rig.get ("res"), 118); // 127 - 8.89, not 120 + 88.9 - 8.89

    knob.mouseDrag (mouseEvent (knob, { -900.0f, 0.0f }, leftButton, juce::Point<float>()));
    knob.mouseDrag (mouseEvent (knob, { -890.0f, 0.0f }, leftButton, juce::Point<float>()));
    EXPECT_EQ (rig.get ("res"), 9);
}

TEST (Knob, RightClickAndDoubleClickResetAndRightDragChangesNothing)
{
    KnobRig rig;
    ui::Knob knob (rig.processor, "o1c"); // 40..88, default 64
    knob.setSize (66, 136);

    // Each reset starts from 80, away from the default, so a handler that did nothing would fail.
    rig.set ("o1c", 80);
    knob.mouseDoubleClick (mouseEvent (knob, {}, leftButton, std::nullopt, 2));
    EXPECT_EQ (rig.get ("o1c"), 64);

    rig.set ("o1c", 80);
    knob.mouseDown (mouseEvent (knob, {}, rightButton));
    EXPECT_EQ (rig.get ("o1c"), 64);

    // As a left drag this would be 200 px of upward travel, enough to push the value to its
    // maximum of 88. After a right press it has to be ignored.
    knob.mouseDrag (mouseEvent (knob, { 100.0f, -100.0f }, rightButton, juce::Point<float>()));
    knob.mouseUp (mouseEvent (knob, { 100.0f, -100.0f }, rightButton, juce::Point<float>()));
    EXPECT_EQ (rig.get ("o1c"), 64);
}

TEST (Knob, WheelStepsOnceClampedAndIgnoresCancellingDeltas)
{
    struct Case
    {
        int start;
        float deltaX, deltaY;
        int expected;
    };

    // Only the sign of the two deltas added together counts: 0.2 + 0 is one step up, 0.25 - 0.25
    // is zero and no step. At 0 and 127 the step is clamped.
    const Case cases[] = {
        { 5, 0.0f, 0.3f, 6 },
        { 5, 0.0f, -5.0f, 4 }, // one event is one step, whatever its size
        { 5, 0.2f, 0.0f, 6 },
        { 5, 0.25f, -0.25f, 5 }, // a trackpad's cancelling deltas move nothing
        { 0, 0.0f, -1.0f, 0 },
        { 127, 0.0f, 1.0f, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " by " + juce::String (c.deltaX) + "," + juce::String (c.deltaY));
        KnobRig rig;
        rig.set ("res", c.start);
        ui::Knob knob (rig.processor, "res");

        juce::MouseWheelDetails wheel { c.deltaX, c.deltaY, false, false, false };
        knob.mouseWheelMove (mouseEvent (knob, {}, juce::ModifierKeys()), wheel);

        EXPECT_EQ (rig.get ("res"), c.expected);
    }
}

TEST (Knob, RefreshRepaintsAndRetitlesOnlyOnChange)
{
    KnobRig rig;
    rig.set ("res", 10);
    ui::Knob knob (rig.processor, "res");
    auto& repaints = RepaintCounter::installOn (knob);

    EXPECT_TRUE (knob.getTooltip().isEmpty());

    // The first refresh has no earlier value to compare with, so it must repaint and fill in the
    // tooltip, which is empty until then. Later calls act only when the value differs from the
    // last one seen.
    knob.refresh();
    EXPECT_EQ (knob.getTooltip(), "Filter resonance: 10");
    const auto afterFirst = repaints.count;
    EXPECT_GT (afterFirst, 0);

    knob.refresh();
    knob.refresh();
    EXPECT_EQ (repaints.count, afterFirst);

    rig.set ("res", 11);
    knob.refresh();
    EXPECT_EQ (knob.getTooltip(), "Filter resonance: 11");
    EXPECT_GT (repaints.count, afterFirst);
}

TEST (Knob, NormalisedValueAndValueArcStart)
{
    struct Case
    {
        const char* id;
        int value;
        double normalised;
        float arcStart;
    };

    // Where the displayed range crosses zero the arc starts at angle 0, which is 12 o'clock,
    // otherwise at the knob's start angle. "o1c" runs 40..88, so 64 gives (64 - 40) / 48 = 0.5.
    // Choice parameters divide the index by the number of choices minus one.
    const Case cases[] = {
        { "res", 0, 0.0, ui::knobStartAngle },
        { "res", 127, 1.0, ui::knobStartAngle },
        { "o1c", 64, 0.5, 0.0f }, // shown -24..24: the arc grows from displayed 0 at 12 o'clock
        { "o1f", 39, 0.0, 0.0f },
        { "mix", 88, 1.0, 0.0f },
        { "bpm", 0, 0.0, ui::knobStartAngle }, // shown 40..295: never crosses 0
        { "cat", 13, 13.0 / (categoryChoices().size() - 1), ui::knobStartAngle }, // choices never bipolar
        { "vun", 1, 1.0 / (unisonChoices().size() - 1), ui::knobStartAngle },
    };

    // One rig serves every case because the helpers take the value as an argument and nothing is
    // written to the processor.
    KnobRig rig;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ui::Knob knob (rig.processor, c.id);
        EXPECT_NEAR (ui::normalisedParamValue (knob, c.value), c.normalised, 1e-9);
        EXPECT_NEAR (ui::valueArcStartAngle (knob), c.arcStart, 1e-5);
    }

    ui::Knob res (rig.processor, "res");
    EXPECT_EQ (ui::normalisedParamValue (res, 200), 1.0); // numbers clamp
    EXPECT_EQ (ui::normalisedParamValue (res, -5), 0.0);
}

TEST (Knob, ModulationDropsAcceptOnlyDestinationsAndSourcesOfTheList)
{
    KnobRig rig;
    RouteRecorder editor;
    ui::Knob cutoff (rig.processor, "cut");
    ui::Knob category (rig.processor, "cat");
    editor.addAndMakeVisible (cutoff);
    editor.addAndMakeVisible (category);
    // The asserts guard the test's own premise: "cut" must be a modulation destination and "cat"
    // must not, or the expectations below would mean nothing.
    const auto destination = modDestinationForParam ("cut");
    ASSERT_GE (destination, 0);
    ASSERT_LT (modDestinationForParam ("cat"), 0);

    EXPECT_TRUE (cutoff.isInterestedInDragSource (dropOf ("mod:12")));
    EXPECT_FALSE (cutoff.isInterestedInDragSource (dropOf ("clip:env:1")));
    EXPECT_FALSE (category.isInterestedInDragSource (dropOf ("mod:12")));

    cutoff.itemDragEnter (dropOf ("mod:12"));
    EXPECT_TRUE (cutoff.isDropHighlighted());
    cutoff.itemDragExit (dropOf ("mod:12"));
    EXPECT_FALSE (cutoff.isDropHighlighted());

    struct Case
    {
        const char* description;
        int source; // 0: no route asked for
    };

    // Sources 1 to 44 are accepted, and 0, 45, negative or missing numbers ask for no route.
    // Parsing is lenient: " 7x" skips the space, stops at the letter and gives 7.
    const Case cases[] = {
        { "mod:12", 12 },
        { "mod:1", 1 },
        { "mod:44", 44 },
        { "mod: 7x", 7 },
        { "mod:0", 0 },
        { "mod:45", 0 },
        { "mod:-3", 0 },
        { "mod:", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        editor.routes.clear();
        // Entering first switches the highlight on, so the check below proves that the drop clears
        // it even when the source is refused.
        cutoff.itemDragEnter (dropOf (c.description));
        cutoff.itemDropped (dropOf (c.description));

        EXPECT_FALSE (cutoff.isDropHighlighted());

        if (c.source == 0)
            EXPECT_TRUE (editor.routes.empty());
        else
            EXPECT_EQ (editor.routes, (std::vector<std::pair<int, int>> { { c.source, destination } }));
    }

    ui::Knob alone (rig.processor, "cut");
    alone.itemDropped (dropOf ("mod:12")); // outside an editor: ignored
}

TEST (Knob, DrawsTheValueArcFromItsStart)
{
    // 100 x 126: dial radius 46 around (50, 50); the arc's middle runs about 43.5 px from the centre.
    const auto at = [] (float degrees)
    {
        const auto a = juce::degreesToRadians (degrees);
        return juce::Point<int> (juce::roundToInt (50.0f + 43.5f * std::sin (a)), juce::roundToInt (50.0f - 43.5f * std::cos (a)));
    };

    struct Case
    {
        const char* id;
        int value;
        float degrees;
        juce::uint32 expected;
    };

    // At the minimum the arc has no length, so the track colour shows. At 127 it runs over both
    // sample points, while a bipolar knob fills only the side its value lies on.
    const Case cases[] = {
        { "res", 0, 90.0f, Palette::outline },
        { "res", 127, 90.0f, Palette::valueColour },
        { "res", 127, -90.0f, Palette::valueColour },
        { "o1c", 88, 90.0f, Palette::valueColour }, // bipolar: from 12 o'clock to the right...
        { "o1c", 88, -90.0f, Palette::outline }, // ...and not on the left
        { "o1c", 40, -90.0f, Palette::valueColour },
        { "o1c", 40, 90.0f, Palette::outline },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value) + " at " + juce::String (c.degrees));
        KnobRig rig;
        rig.set (c.id, c.value);
        ui::Knob knob (rig.processor, c.id);
        knob.setSize (100, 126);

        const auto p = at (c.degrees);
        EXPECT_TRUE (closeColours (snapshotOf (knob).getPixelAt (p.x, p.y), juce::Colour (c.expected)));
    }
}
