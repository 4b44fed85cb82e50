#pragma once

#include "LockedString.h"
#include "ParamDef.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/**
    One plug-in instance: both parts of the synth as 2 x 176 host parameters, the per-instance settings, and the
    link that keeps the synth in step with them.

    Threads: the host's audio thread, the 3 ms high-resolution timer thread and the USB input thread run beside the
    message thread; hosts may also call the state and parameter functions from threads of their own. Every field
    written on one thread and read on another is atomic or guarded.
*/
class SorvaneProcessor : public juce::AudioProcessor,
                         private juce::HighResolutionTimer,
                         public juce::MidiInputCallback,
                         private juce::AsyncUpdater,
                         private juce::Timer
{
public:
    SorvaneProcessor();
    ~SorvaneProcessor() override;

    //==============================================================================
    /** The raw value of one parameter, read from its host parameter. Any thread. */
    int getParam (int part, int index) const;

    /** Sets one parameter as one complete host gesture, snapped and clamped to what the synth can hold. */
    void setParam (int part, int index, int value);

    /** Records every current value of the part as sent, so the NRPN pass finds nothing to send. */
    void markPartSent (int part);

    //==============================================================================
    const juce::String getName() const override                     { return "Sorvane"; }
    bool acceptsMidi() const override                               { return true; }
    bool producesMidi() const override                              { return true; }
    bool isMidiEffect() const override                              { return false; }
    double getTailLengthSeconds() const override                    { return 0.0; }
    bool hasEditor() const override                                 { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override                                   { return 1; }
    int getCurrentProgram() override                                { return 0; }
    void setCurrentProgram (int) override                           {}
    // Validators reject a program list whose only program has no name.
    const juce::String getProgramName (int) override                { return "Default"; }
    void changeProgramName (int, const juce::String&) override      {}

    void prepareToPlay (double, int) override                       {}
    void releaseResources() override                                {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    void getStateInformation (juce::MemoryBlock&) override          {}
    void setStateInformation (const void*, int) override            {}

    //==============================================================================
    juce::String getStatusText() const                              { return statusText.get(); }

    //==============================================================================
    // Per-instance settings, read and written by the editor.
    std::atomic<int> currentPart { 0 };        // any thread (atomic): note forwarding reads it on the audio thread
    std::atomic<int> baseChannel { 0 };        // any thread (atomic): 0 = MIDI channel 1
    std::atomic<int> midiRoute { 0 };          // any thread (atomic): 0 = host MIDI output, 1 = direct USB port
    std::atomic<bool> forwardToUsb { false };  // any thread (atomic)
    std::atomic<int> firmwareVersion { 3 };    // any thread (atomic): 2 or 3
    std::atomic<bool> pushOnLoad { true };     // any thread (atomic)
    LockedString inputDeviceId;                // any thread (guarded): empty = automatic, "none" = no port
    LockedString outputDeviceId;               // any thread (guarded)
    juce::ChangeBroadcaster changes;           // message thread
    std::atomic<bool> librarianShown { false };  // any thread (atomic)
    std::atomic<bool> advancedShown { false };   // any thread (atomic)
    std::atomic<int> pendingFetchPart { -1 };    // any thread (atomic): -1 = none

private:
    void hiResTimerCallback() override;
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    static BusesProperties makeBuses();
    juce::RangedAudioParameter& hostParam (int part, int index) const;

    //==============================================================================
    LockedString statusText;                   // any thread (guarded): last status message

    std::array<std::atomic<bool>, 2> partChanged {};                            // any thread (atomic): a value may differ from the last sent
    std::array<std::array<juce::RangedAudioParameter*, numParams>, 2> hostParams {};  // built once; owned by the AudioProcessor base
    std::array<std::array<std::atomic<int>, numParams>, 2> lastSentValues {};   // any thread (atomic): -1 forces a send
    std::array<std::atomic<bool>, 2> nameNeedsSending {};                       // any thread (atomic)
    std::array<juce::String, 2> programNames { "Init", "Init" };                // guarded by namesLock

    juce::CriticalSection namesLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SorvaneProcessor)
};
