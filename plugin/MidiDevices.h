#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** An open MIDI output of the operating system. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual void sendMessageNow (const juce::MidiMessage&) = 0;
    virtual juce::String getName() const = 0;
};

/** An open MIDI input of the operating system; it calls its callback on a thread of its own once started. */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

/** The MIDI devices the processor may open directly: the system's in the product, a fake in tests. */
class MidiDevices
{
public:
    virtual ~MidiDevices() = default;
    virtual juce::Array<juce::MidiDeviceInfo> getInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getOutputs() = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback&) = 0;
};

/** The operating system's MIDI devices, through JUCE. */
std::unique_ptr<MidiDevices> makeSystemMidiDevices();

/**
    Which device a stored choice selects: "none" selects nothing; a present device with that identifier selects
    itself; otherwise the first device whose name contains "micromonsta", ignoring case. Empty when none fits.
*/
juce::String resolveMidiPort (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& storedChoice);
