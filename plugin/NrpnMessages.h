#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The synth takes every parameter, and its program name, as NRPN: controllers 99 and 98 select the number,
// 6 (and 38 for a two-byte value) carry the value. A sink is called as sink (status, controller, value).

template <typename Sink>
void sendNrpn (Sink&& sink, int channel, int number, int value, bool wide)
{
    const auto status = (juce::uint8) (0xb0 | (channel & 0x0f));

    sink (status, (juce::uint8) 99, (juce::uint8) ((number >> 7) & 0x7f));
    sink (status, (juce::uint8) 98, (juce::uint8) (number & 0x7f));

    if (wide)
    {
        sink (status, (juce::uint8) 6, (juce::uint8) ((value >> 7) & 0x7f));
        sink (status, (juce::uint8) 38, (juce::uint8) (value & 0x7f));
    }
    else
    {
        sink (status, (juce::uint8) 6, (juce::uint8) (value & 0x7f));
    }
}

using NameCodes = std::array<juce::juce_wchar, 8>;

/** The first eight code points of a program name, padded with spaces: what the synth shows. */
inline NameCodes nameCodes (const juce::String& name) noexcept
{
    NameCodes codes;
    auto character = name.getCharPointer();

    for (auto& code : codes)
        code = character.isEmpty() ? (juce::juce_wchar) ' ' : character.getAndAdvance();

    return codes;
}

/** A program name as NRPN 1 to 8, one character each. */
template <typename Sink>
void sendProgramName (Sink&& sink, int channel, const NameCodes& codes)
{
    const auto status = (juce::uint8) (0xb0 | (channel & 0x0f));

    for (int k = 1; k <= 8; ++k)
    {
        sink (status, (juce::uint8) 99, (juce::uint8) 0);
        sink (status, (juce::uint8) 98, (juce::uint8) k);
        sink (status, (juce::uint8) 6, (juce::uint8) (codes[(size_t) (k - 1)] & 0x7f));
    }
}
