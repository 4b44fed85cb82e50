/*
 * Feeds mouse events straight into an amount bar and checks both the amount it holds and the
 * changes it reports through onChange. The amount a test starts from is set silently, so the
 * recorded list holds only what the mouse caused.
 */
#include "ModViewSupport.h"
#include "mmod/AmountBar.h"

#include <gtest/gtest.h>

namespace
{
    // A bar with a record of its reports, oldest first. The callback captures this, so a Bar must
    // stay where it was built.
    struct Bar
    {
        Bar()
        {
            bar.setBounds (0, 0, 200, 19);
            bar.onChange = [this] (int amount)
            {
                changes.push_back (amount);
            };
        }

        mmod::AmountBar bar;
        std::vector<int> changes;
    };
} // namespace

TEST (AmountBar, DragCountsPixelsFromTheMouseDown)
{
    // One pixel is one step, or a quarter with shift: 20 - 6 / 4 = 18.5 gives 18. The result is
    // held within -99 to 99, so 80 + 40 ends at 99.
    const struct Case
    {
        int start, dx;
        bool shift;
        int amount;
    } cases[] {
        { 0, 40, false, 40 },
        { 0, 40, true, 10 },
        { 0, -40, false, -40 },
        { 20, -6, true, 18 },
        { 80, 40, false, 99 },
        { -80, -40, false, -99 },
        { 99, 300, false, 99 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + juce::String (c.dx) + (c.shift ? " shift" : ""));
        Bar b;
        b.bar.setAmountSilently (c.start);
        const juce::Point<float> down { 100.0f, 9.0f };
        const auto mods = c.shift ? juce::ModifierKeys::shiftModifier : 0;

        b.bar.mouseDown (mouseEvent (b.bar, down, noButtons));
        // A drag that passes by on its way does not move the start.
        b.bar.mouseDrag (mouseEvent (b.bar, down + juce::Point<float> (7.0f, 0.0f), mods, down));
        // Measured from the mouse-down again: 40 px give 40, not 47 after the 7 px before. The 3
        // px downwards count for nothing.
        b.bar.mouseDrag (mouseEvent (b.bar, down + juce::Point<float> ((float) c.dx, 3.0f), mods, down));

        EXPECT_EQ (b.bar.getAmount(), c.amount);
        const auto moved = c.amount != c.start;
        // An amount already at its limit reports nothing. That holds for the case at 99 because
        // the 7 px drag is clamped as well.
        ASSERT_EQ (! b.changes.empty(), moved);

        if (moved)
            EXPECT_EQ (b.changes.back(), c.amount);
    }
}

TEST (AmountBar, DoubleClickSendsZeroOnlyWhenNotThere)
{
    Bar b;
    b.bar.mouseDoubleClick (mouseEvent (b.bar, { 50.0f, 9.0f }, noButtons));
    EXPECT_TRUE (b.changes.empty());

    b.bar.setAmountSilently (-7);
    b.bar.mouseDoubleClick (mouseEvent (b.bar, { 50.0f, 9.0f }, noButtons));
    EXPECT_EQ (b.changes, std::vector<int> { 0 });
    EXPECT_EQ (b.bar.getAmount(), 0);
}

TEST (AmountBar, WheelStepsByOneAndIgnoresASidewaysScroll)
{
    Bar b;
    b.bar.setAmountSilently (10);
    juce::MouseWheelDetails wheel {};
    const auto event = mouseEvent (b.bar, { 50.0f, 9.0f }, noButtons);

    // Only the direction counts: 0.3 and 0.05 both move by one step.
    wheel.deltaY = 0.3f;
    b.bar.mouseWheelMove (event, wheel);
    wheel.deltaY = -0.05f;
    b.bar.mouseWheelMove (event, wheel);
    b.bar.mouseWheelMove (event, wheel);
    wheel.deltaY = 0.0f;
    wheel.deltaX = 0.5f;
    b.bar.mouseWheelMove (event, wheel);

    EXPECT_EQ (b.changes, (std::vector<int> { 11, 10, 9 }));
}
