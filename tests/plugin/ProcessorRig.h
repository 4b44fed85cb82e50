#pragma once

#include "FakeMidiDevices.h"
#include "SorvaneProcessor.h"

#include <gtest/gtest.h>

/** A processor on fake MIDI devices, driven block by block as a host would. */
struct ProcessorRig
{
    explicit ProcessorRig (juce::Array<juce::MidiDeviceInfo> outputs = {}, juce::Array<juce::MidiDeviceInfo> inputs = {})
        : devices (makeDevices (std::move (outputs), std::move (inputs))),
          processor (std::make_unique<FakeMidiDevices> (devices))
    {
    }

    /** One audio block; returns what the plug-in leaves in the MIDI buffer. */
    std::vector<juce::MidiMessage> runBlock (const juce::MidiBuffer& in = {})
    {
        juce::MidiBuffer midi (in);
        processor.processBlock (audio, midi);

        std::vector<juce::MidiMessage> out;
        for (const auto event : midi)
            out.push_back (event.getMessage());

        return out;
    }

    /** Waits for the 3 ms timer to send at least count messages to the USB output. */
    std::vector<juce::MidiMessage> waitForUsb (size_t count, int timeoutMs = 1000)
    {
        std::vector<juce::MidiMessage> sent;

        for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
             sent.size() < count && juce::Time::getMillisecondCounter() < end;)
        {
            juce::Thread::sleep (2);
            auto more = devices->takeSent();
            sent.insert (sent.end(), more.begin(), more.end());
        }

        return sent;
    }

    static std::shared_ptr<FakeMidiDevices::State> makeDevices (juce::Array<juce::MidiDeviceInfo> outputs,
                                                                juce::Array<juce::MidiDeviceInfo> inputs)
    {
        auto state = std::make_shared<FakeMidiDevices::State>();
        state->outputs = std::move (outputs);
        state->inputs = std::move (inputs);
        return state;
    }

    std::shared_ptr<FakeMidiDevices::State> devices;
    SorvaneProcessor processor;
    juce::AudioBuffer<float> audio { 2, 64 };
};

/** One NRPN value as the synth reads it from controllers 99, 98, 6 and 38. */
struct Nrpn
{
    int channel = 0, number = 0, value = 0;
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
        if (i + 2 >= messages.size())
            break;

        Nrpn n;
        n.channel = m.getChannel() - 1;
        n.number = m.getControllerValue() << 7;
        EXPECT_EQ (messages[i + 1].getControllerNumber(), 98);
        n.number |= messages[i + 1].getControllerValue();
        EXPECT_EQ (messages[i + 2].getControllerNumber(), 6);
        n.value = messages[i + 2].getControllerValue();
        i += 2;

        if (i + 1 < messages.size() && messages[i + 1].isController() && messages[i + 1].getControllerNumber() == 38)
        {
            n.wide = true;
            n.value = (n.value << 7) | messages[i + 1].getControllerValue();
            ++i;
        }

        result.push_back (n);
    }

    return result;
}
