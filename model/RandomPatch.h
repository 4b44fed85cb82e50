#pragma once

#include "Program.h"

/** A random variation of base. amount (0 to 1) is how far numeric values move towards random targets and how
    likely a choice is redrawn; category, knob assignments, tempo, the arpeggiator pattern, keyboard and chord
    settings never change. Fix-ups afterwards keep the result playable, and it is named "Rnd " + four digits.
    The same seed gives the same program. */
Program randomizeProgram (const Program& base, float amount, juce::Random& random);

/** The draws the generator makes, in the order it makes them: juce::Random's in the product, a script in tests. */
class RandomDraws
{
public:
    virtual ~RandomDraws() = default;
    virtual float nextFloat() = 0; // 0 to just below 1
    virtual int nextInt (int bound) = 0; // 0 to bound - 1
};

/** The same variation, drawing from any source. */
Program randomizeProgram (const Program& base, float amount, RandomDraws& draws);
