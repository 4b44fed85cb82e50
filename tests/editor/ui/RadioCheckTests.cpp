/*
 * Clicks and paints the segmented radio and the on/off check box, each bound to one processor
 * parameter. Clicks write to the parameter, and painting is checked by sampling snapshot pixels.
 * The last test drives both through their common bound interface to show that refresh() repaints
 * only when the value has changed.
 */
#include "WidgetTestSupport.h"
#include "ui/Check.h"
#include "ui/Palette.h"
#include "ui/Radio.h"

namespace
{
    // Four choices ("Soft" .. "Mean"): in a 200 px radio, 50 px segments.
    constexpr const char* radioId = "fcv";
} // namespace

TEST (Radio, ClickPicksTheSegmentUnderTheMouse)
{
    const auto* id = radioId;

    struct Case
    {
        float x;
        int expected;
    };

    // The segment is x divided by 50, rounded down and limited to 0..3: 49.9 gives 0 and 50 gives
    // 1. Positions off either side, such as -20 and 400, pick the nearest end.
    const Case cases[] = { { 0.0f, 0 }, { 49.9f, 0 }, { 50.0f, 1 }, { 99.9f, 1 }, { 100.0f, 2 }, { 199.0f, 3 }, { -20.0f, 0 }, { 400.0f, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        ProcessorRig rig;
        ui::Radio radio (rig.processor, id);
        radio.setSize (200, 26);
        // Starts from a value other than the expected one, so a click that does nothing cannot
        // pass.
        rig.processor.setParam (0, findParam (id), c.expected == 0 ? 1 : 0);

        radio.mouseDown (mouseEvent (radio, { c.x, 10.0f }, rightButton)); // any button

        EXPECT_EQ (rig.processor.getParam (0, findParam (id)), c.expected);
    }
}

TEST (Radio, DrawsTheSelectedSegmentFilled)
{
    const auto* id = radioId;
    ProcessorRig rig;
    ui::Radio radio (rig.processor, id);
    radio.setSize (200, 26);
    rig.processor.setParam (0, findParam (id), 1);

    const auto image = snapshotOf (radio);

    // Corners of the segments, away from their captions.
    EXPECT_TRUE (closeColours (image.getPixelAt (54, 22), juce::Colour (Palette::valueColour)));
    EXPECT_TRUE (closeColours (image.getPixelAt (4, 22), juce::Colour (Palette::controlBackground)));
    EXPECT_TRUE (closeColours (image.getPixelAt (104, 22), juce::Colour (Palette::controlBackground)));
}

TEST (Check, ClickTurnsOnlyOffValuesOn)
{
    struct Case
    {
        int start, expected;
    };

    const Case cases[] = { { 0, 1 }, { 1, 0 }, { 2, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start);
        ProcessorRig rig;
        const auto index = findParam ("aen");
        ui::Check check (rig.processor, "aen");
        check.setSize (120, 26);
        rig.processor.setParam (0, index, c.start);

        // The host parameter clamps 2 to the range, so an out-of-range value can only be shown, not stored:
        // what matters is that any positive value reads as on.
        check.mouseDown (mouseEvent (check, { 5.0f, 5.0f }));

        EXPECT_EQ (rig.processor.getParam (0, index), c.expected);
    }
}

TEST (Check, DrawsTheBoxFilledWhenOn)
{
    ProcessorRig rig;
    ui::Check check (rig.processor, "aen");
    check.setSize (120, 26);

    // Takes a new snapshot on each call. No refresh comes between setting the parameter and
    // sampling, so painting must use the processor's current value.
    const auto boxPixel = [&]
    {
        return snapshotOf (check).getPixelAt (3, 6 + 11);
    }; // inside the box, clear of the tick

    rig.processor.setParam (0, findParam ("aen"), 0);
    EXPECT_TRUE (closeColours (boxPixel(), juce::Colour (Palette::controlBackground)));

    rig.processor.setParam (0, findParam ("aen"), 1);
    EXPECT_TRUE (closeColours (boxPixel(), juce::Colour (Palette::valueColour)));
}

TEST (RadioAndCheck, RefreshRepaintsOnlyOnChange)
{
    ProcessorRig rig;
    ui::Radio radio (rig.processor, radioId);
    ui::Check check (rig.processor, "aen");

    // Each pair holds the same object twice, once as the component whose repaints are counted and
    // once as the bound interface that is refreshed.
    for (auto widget : std::initializer_list<std::pair<juce::Component*, ui::Bound*>> { { &radio, &radio }, { &check, &check } })
    {
        auto& repaints = RepaintCounter::installOn (*widget.first);
        widget.second->refresh();
        const auto first = repaints.count;
        widget.second->refresh();
        EXPECT_GT (first, 0);
        EXPECT_EQ (repaints.count, first);

        // This counts as a change only because neither parameter starts at 1. A default of 1 would
        // make the last expectation fail.
        rig.processor.setParam (0, widget.second->paramIndex, 1);
        widget.second->refresh();
        EXPECT_GT (repaints.count, first);
    }
}
