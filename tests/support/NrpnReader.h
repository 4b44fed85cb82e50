/*
 * Turns a stream of MIDI controller messages back into NRPN values that tests can compare and
 * print. The buffer overload copies its events to a vector, dropping sample positions, and the
 * vector overload decodes that. Mismatches are non-fatal gtest expectations, so decoding carries
 * on after one.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

/** One NRPN value as the synth reads it from controllers 99, 98, 6 and 38. */
struct Nrpn
{
    int channel = 0, number = 0, value = 0;
    /* Set when controller 38 followed; equality includes it, so a 7-bit 5 differs from a 14-bit 5. */
    bool wide = false;

    bool operator== (const Nrpn& other) const
    {
        return channel == other.channel && number == other.number && value == other.value && wide == other.wide;
    }
};

inline std::ostream& operator<< (std::ostream& os, const Nrpn& n)
{
    return os << "{ch " << n.channel << " #" << n.number << " = " << n.value << (n.wide ? " wide" : "") << "}";
}

/** Reads controller messages back into NRPN values; fails the test on anything out of order. */
inline std::vector<Nrpn> readNrpn (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<Nrpn> result;

    for (size_t i = 0; i < messages.size(); ++i)
    {
        auto& m = messages[i];

        if (! m.isController())
            continue;

        EXPECT_EQ (m.getControllerNumber(), 99) << "at message " << i;
        /* Keeps the reads at i + 1 and i + 2 inside the vector. */
        if (i + 2 >= messages.size())
            break;

        Nrpn n;
        n.channel = m.getChannel() - 1;
        /* High 7 bits first: 99 = 1 then 98 = 5 gives 133. */
        n.number = m.getControllerValue() << 7;
        EXPECT_EQ (messages[i + 1].getControllerNumber(), 98);
        n.number |= messages[i + 1].getControllerValue();
        EXPECT_EQ (messages[i + 2].getControllerNumber(), 6);
        n.value = messages[i + 2].getControllerValue();
        i += 2;

        /* Controller 38 is optional; without it the value stays 7-bit. */
        if (i + 1 < messages.size() && messages[i + 1].isController() && messages[i + 1].getControllerNumber() == 38)
        {
            n.wide = true;
            /* 6 = 1 then 38 = 60 gives 188. */
            n.value = (n.value << 7) | messages[i + 1].getControllerValue();
            ++i;
        }

        result.push_back (n);
    }

    return result;
}

inline std::vector<Nrpn> readNrpn (const juce::MidiBuffer& buffer)
{
    std::vector<juce::MidiMessage> messages;
    for (const auto event : buffer)
        messages.push_back (event.getMessage());
    return readNrpn (messages);
}
