#pragma once

#include "Program.h"

/** A random variation of base. amount (0 to 1) is how far numeric values move towards random targets and how
    likely a choice is redrawn; category, knob assignments, tempo, the arpeggiator pattern, keyboard and chord
    settings never change. Fix-ups afterwards keep the result playable, and it is named "Rnd " + four digits.
    The same seed gives the same program. */
Program randomizeProgram (const Program& base, float amount, juce::Random& random);
