#pragma once

/**
    A matrix slot's amount as the user sees it, -99 to +99, and as its parameter stores it, amount + 128 (raw 29
    to 227). The routes list, the rings and their menu all change amounts through these, so a value that leaves
    a view is always one the parameter can hold.
*/
inline constexpr int modAmountZero = 128; // the raw value of amount 0
inline constexpr int maxModAmount = 99;

/** The amount brought within -99..99. */
int clampModAmount (int amount);

/** The raw parameter value of an amount, clamped first: 29 to 227. */
int modAmountToRaw (int amount);

/** The raw value that flips the amount's sign. */
int invertedModAmountRaw (int amount);

/** The amount after a drag of some pixels from where it started: one unit per pixel, a quarter of that when
    fine, rounded half to even, then clamped. */
int draggedModAmount (int startAmount, int pixels, bool fine);
