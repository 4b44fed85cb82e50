#pragma once

#include "MidiDevices.h"

#include <atomic>
#include <thread>
#include <vector>

/**
    A "MicroMonsta 2" USB port pair that behaves like a real one under load: the output counts what it is sent,
    from whichever thread sends it, and the input delivers program dumps and other traffic from a thread of its
    own between start() and stop(), as JUCE's MIDI inputs do.
*/
class StressMidiDevices final : public MidiDevices
{
public:
    struct State
    {
        std::vector<juce::MidiMessage> inputTraffic;    // set before the processor exists, then only read
        std::atomic<int> sent { 0 }, sentSysEx { 0 }, delivered { 0 }, inputStarts { 0 };
        std::atomic<bool> badMessage { false };
    };

    explicit StressMidiDevices (std::shared_ptr<State> s) : state (std::move (s)) {}

    juce::Array<juce::MidiDeviceInfo> getInputs() override
    {
        return { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2-in") };
    }

    juce::Array<juce::MidiDeviceInfo> getOutputs() override
    {
        return { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2-out") };
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
    {
        return std::make_unique<Output> (state);
    }

    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback& callback) override
    {
        return std::make_unique<Input> (state, callback);
    }

private:
    struct Output final : public MidiOutputPort
    {
        explicit Output (std::shared_ptr<State> s) : state (std::move (s)) {}

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            const auto* data = message.getRawData();
            const auto size = message.getRawDataSize();

            // Whatever the thread, only whole messages may reach the synth.
            if (size < 1 || data[0] < 0x80 || (data[0] == 0xf0 && data[size - 1] != 0xf7))
                state->badMessage = true;

            ++state->sent;
            state->sentSysEx += message.isSysEx() ? 1 : 0;
        }

        juce::String getName() const override   { return "MicroMonsta 2"; }

        std::shared_ptr<State> state;
    };

    struct Input final : public MidiInputPort
    {
        Input (std::shared_ptr<State> s, juce::MidiInputCallback& c) : state (std::move (s)), callback (c) {}
        ~Input() override   { stop(); }

        void start() override
        {
            stop();
            ++state->inputStarts;
            running = true;
            thread = std::thread ([this]
            {
                for (size_t i = 0; running; ++i)
                {
                    callback.handleIncomingMidiMessage (nullptr, state->inputTraffic[i % state->inputTraffic.size()]);
                    ++state->delivered;
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            });
        }

        void stop() override
        {
            running = false;

            if (thread.joinable())
                thread.join();
        }

        std::shared_ptr<State> state;
        juce::MidiInputCallback& callback;
        std::atomic<bool> running { false };
        std::thread thread;
    };

    std::shared_ptr<State> state;
};
