/*
 * Parses digit by digit, capping the magnitude at 2^40, far beyond int.
 */
#include "LeadingInteger.h"

juce::int64 readLeadingInteger (const juce::String& text)
{
    constexpr juce::int64 saturation = (juce::int64) 1 << 40;

    auto s = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';

    if (negative)
        ++s;

    juce::int64 magnitude = 0;

    // Even at the cap, ten times 2^40 plus 9 fits 64 bits. Without digits the result is 0.
    for (auto c = *s; c >= '0' && c <= '9'; c = *++s)
        magnitude = juce::jmin (saturation, magnitude * 10 + (c - '0'));

    return negative ? -magnitude : magnitude;
}
