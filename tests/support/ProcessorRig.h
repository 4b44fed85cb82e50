#pragma once

#include "NrpnReader.h"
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

    virtual ~ProcessorRig() = default;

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
