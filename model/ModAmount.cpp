/*
 * Converts between signed matrix amounts and raw parameter values, and works out the amount after
 * a drag.
 */
#include "ModAmount.h"

#include <juce_core/juce_core.h>

int clampModAmount (int amount)
{
    return juce::jlimit (-maxModAmount, maxModAmount, amount);
}

int modAmountToRaw (int amount)
{
    return clampModAmount (amount) + modAmountZero;
}

int invertedModAmountRaw (int amount)
{
    return modAmountToRaw (-amount);
}

int draggedModAmount (int startAmount, int pixels, bool fine)
{
    const auto pixelsPerUnit = fine ? 4.0 : 1.0;
    // Fine, 10 pixels give 2.5, rounded to 2.
    return clampModAmount (startAmount + juce::roundToInt (pixels / pixelsPerUnit));
}
