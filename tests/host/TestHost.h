#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

/**
    The built Sorvane bundle, loaded the way a DAW loads it: scanned through JUCE's VST3 hosting, instantiated from
    the scan's description, prepared, then driven one block at a time.

    Message thread only, with JUCE's message manager already running (the VST3 hosting code asserts it).
*/
class TestHost
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    /**
        The Sorvane.vst3 this build produced, as JUCE's hosting on this platform takes it: the bundle folder, or on
        Windows the module inside it.
    */
    static juce::File bundle();

    /** What a DAW's scan of a bundle (by default Sorvane's) reports: one description per plug-in it offers. */
    static juce::OwnedArray<juce::PluginDescription> scanBundle (const juce::File& bundleToScan = bundle());

    /** Scans the bundle and creates and prepares an instance of its plug-in; nullptr and the reason on failure. */
    static std::unique_ptr<TestHost> load (juce::String& error);

    /** The same for another bundle: the benchmarks load a plug-in to compare Sorvane with. */
    static std::unique_ptr<TestHost> load (const juce::File& bundleToLoad, juce::String& error);

    ~TestHost();

    juce::AudioPluginInstance& plugin() const noexcept     { return *instance; }

    /**
        Runs one block with this MIDI going in and returns what the plug-in emitted. Every message between the
        tests and the plug-in passes through here, and so through the hosting side's VST3 event conversion.
    */
    juce::MidiBuffer runBlock (const juce::MidiBuffer& midiIn = {});

    /** A block of this many samples, which may be more than the plug-in was prepared for, as some hosts do. */
    juce::MidiBuffer runBlock (const juce::MidiBuffer& midiIn, int numSamples);

    /** The audio the plug-in left in the last block. */
    const juce::AudioBuffer<float>& lastAudio() const noexcept     { return audio; }

    /** Prepares the plug-in again, as a DAW does when its sample rate or block size changes. */
    void prepare (double newSampleRate, int maximumBlockSize);

    /**
        One of the plug-in's parameters, found by the name a DAW shows ("A Layer category"), or nullptr. Names,
        not indexes or IDs: the VST3 wrapper adds parameters of its own and the IDs it gives are hashes.
    */
    juce::HostedAudioProcessorParameter* findParameter (const juce::String& name) const;

    /** Moves a parameter as a DAW's control does: one gesture, ending at this normalised value. */
    static void setParameter (juce::HostedAudioProcessorParameter& parameter, float normalisedValue);

    /** The state a DAW saves with its project, and restoring it. */
    juce::MemoryBlock getState() const;
    void setState (const juce::MemoryBlock& state);

    /** The plug-in's own part of that state: the bytes its component writes, which the plug-in reads back. */
    juce::MemoryBlock getComponentState() const;

    /** Restores the component from these bytes as a DAW does, however damaged they are. */
    void setComponentState (const juce::MemoryBlock& componentState);

private:
    explicit TestHost (std::unique_ptr<juce::AudioPluginInstance> pluginInstance);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::map<juce::String, juce::HostedAudioProcessorParameter*> parametersByName;
    juce::AudioBuffer<float> audio;

    JUCE_DECLARE_NON_COPYABLE (TestHost)
};
