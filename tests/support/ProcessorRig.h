#pragma once

#include "FakeMidiDevices.h"
#include "MessagePump.h"
#include "NrpnReader.h"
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

    /** Runs a block with program dumps in its input, and lets the message thread handle them: the 3 ms timer wakes
        it for them, whenever a busy machine runs that timer, and every handling ends in a change message. */
    std::vector<juce::MidiMessage> receiveBlock (const juce::MidiBuffer& in)
    {
        struct Counter : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
            int count = 0;
        } changes;

        auto out = runBlock (in);

        // What was said before the dumps came, said now: no dump has been handled yet.
        processor.changes.dispatchPendingMessages();
        processor.changes.addChangeListener (&changes);
        EXPECT_TRUE (pumpMessagesUntil ([&changes]
                                        {
                                            return changes.count > 0;
                                        }))
            << "the dumps were never handled";
        processor.changes.removeChangeListener (&changes);
        return out;
    }

    /** Waits for the 3 ms timer to send at least count messages to the USB output. */
    std::vector<juce::MidiMessage> waitForUsb (size_t count, int timeoutMs = patientWaitMs)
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
