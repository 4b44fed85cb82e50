#include "ui/Palette.h"

namespace mmod
{
    juce::uint32 modSourceColour (int source)
    {
        // Negative numbers read as unsigned are huge, so they fall through to the default like any unknown source.
        const auto s = (unsigned int) source;

        if (s - 12u <= 5u)
            return Palette::accentEnvelope;
        if (s - 18u <= 17u)
            return Palette::accentLfo;
        if (s - 36u <= 4u)
            return Palette::accentArpeggiator;
        if (s - 41u <= 2u)
            return Palette::accentOperators;
        if (s - 8u <= 3u)
            return Palette::accentEffects;
        if (s == 44u)
            return Palette::textSecondary;

        return Palette::accentOscillator;
    }
} // namespace mmod
