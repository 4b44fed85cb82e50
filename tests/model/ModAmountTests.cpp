/*
 * Checks the two conversions of a modulation amount: to the raw value, which is 128 plus the
 * amount, or minus it when inverted, and from a mouse drag to a new amount. Both limit the amount
 * to -99 to 99, so 150 gives raw 227.
 */
#include "ModAmount.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST (ModAmount, RawValuesStayWithinWhatTheParameterHolds)
{
    const struct Case
    {
        int amount, raw, inverted;
    } cases[] {
        { 0, 128, 128 },
        { 50, 178, 78 },
        { -7, 121, 135 },
        { 99, 227, 29 },
        { -99, 29, 227 },
        { 150, 227, 29 },
        { -150, 29, 227 },
        { 1, 129, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        EXPECT_EQ (modAmountToRaw (c.amount), c.raw);
        EXPECT_EQ (invertedModAmountRaw (c.amount), c.inverted);
    }

    EXPECT_EQ (modAmountToRaw (0), modAmountZero);
}

TEST (ModAmount, DragMovesOneUnitPerPixelAQuarterWhenFine)
{
    // Fine drags count a quarter of the pixels, and the limit comes after the sum: 99 and 400 fine
    // pixels make 199, held at 99.
    const struct Case
    {
        int start, pixels;
        bool fine;
        int amount;
    } cases[] {
        { 0, 40, false, 40 },
        { 0, 40, true, 10 },
        { 10, -20, false, -10 },
        { 0, 20, true, 5 },
        { 0, 10, true, 2 },
        { 0, 14, true, 4 }, // 2.5 and 3.5 round to even
        { 0, -10, true, -2 },
        { 90, 40, false, 99 },
        { -90, -40, false, -99 },
        { 99, 400, true, 99 },
        { 5, 0, false, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + juce::String (c.pixels) + (c.fine ? " fine" : ""));
        EXPECT_EQ (draggedModAmount (c.start, c.pixels, c.fine), c.amount);
    }
}
