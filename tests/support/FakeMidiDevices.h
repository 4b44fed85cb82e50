/*
 * Ports opened here share one State with the device list, so a test that keeps its own pointer to
 * it sets up the device lists beforehand and reads the results afterwards. Outgoing messages
 * collect in that State, and the callback given when an input is opened is stored there, so that a
 * test can call it as a device would. Each port holds the State too, which lets it log its closing
 * even after the device list is gone.
 */
#pragma once

#include "MidiDevices.h"

/** MIDI devices that exist only in the test: they record what is sent and log every open, start, stop and close. */
class FakeMidiDevices final : public MidiDevices
{
public:
    struct State
    {
        juce::Array<juce::MidiDeviceInfo> inputs, outputs;
        juce::StringArray log;
        /* Guards sent only; the log, the device lists and the callback are used without it. */
        juce::CriticalSection lock;
        std::vector<juce::MidiMessage> sent;
        /* Not owned; each input opened replaces it, so it belongs to the latest one. */
        juce::MidiInputCallback* inputCallback = nullptr;

        /* Empties the list under the lock, so each message is returned once: after two sends the
           first call gives both, and a second call gives none. */
        std::vector<juce::MidiMessage> takeSent()
        {
            const juce::ScopedLock sl (lock);
            return std::exchange (sent, {});
        }
    };

    explicit FakeMidiDevices (std::shared_ptr<State> s) : state (std::move (s)) {}

    juce::Array<juce::MidiDeviceInfo> getInputs() override     { return state->inputs; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override    { return state->outputs; }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        /* The identifier isn't looked up in outputs, so an unlisted one opens too. */
        state->log.add ("open out " + identifier);
        return std::make_unique<Output> (state, identifier);
    }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        state->log.add ("open in " + identifier);
        state->inputCallback = &callback;
        return std::make_unique<Input> (state, identifier);
    }

private:
    struct Output final : public MidiOutputPort
    {
        Output (std::shared_ptr<State> s, juce::String i) : state (std::move (s)), id (std::move (i)) {}
        ~Output() override  { state->log.add ("close out " + id); }

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            const juce::ScopedLock sl (state->lock);
            state->sent.push_back (message);
        }

        juce::String getName() const override  { return "Port " + id; }

        std::shared_ptr<State> state;
        juce::String id;
    };

    struct Input final : public MidiInputPort
    {
        Input (std::shared_ptr<State> s, juce::String i) : state (std::move (s)), id (std::move (i)) {}
        ~Input() override   { state->log.add ("close in " + id); }

        void start() override   { state->log.add ("start in " + id); }
        void stop() override    { state->log.add ("stop in " + id); }

        std::shared_ptr<State> state;
        juce::String id;
    };

    std::shared_ptr<State> state;
};
