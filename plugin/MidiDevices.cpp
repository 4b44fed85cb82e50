/*
 * Puts JUCE's MIDI devices behind the port interfaces and decides which device a stored choice
 * means. The system implementation lists devices and opens them by identifier, wrapping each
 * opened one in a port that owns it. resolveMidiPort touches no device: it works on a list passed
 * in, and its result is an identifier of the kind the open methods take.
 */
#include "MidiDevices.h"

juce::String resolveMidiPort (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& storedChoice)
{
    if (storedChoice == "none")
        return {};

    // The whole list is searched by identifier first, so the exact choice wins even when a device
    // earlier in the list matches by name.
    for (auto& device : devices)
        if (device.identifier == storedChoice)
            return storedChoice;

    // Reached for an empty choice too, and when the chosen device is no longer present.
    for (auto& device : devices)
        if (device.name.containsIgnoreCase ("micromonsta"))
            return device.identifier;

    return {};
}

namespace
{
    class SystemOutputPort final : public MidiOutputPort
    {
    public:
        explicit SystemOutputPort (std::unique_ptr<juce::MidiOutput> d) : device (std::move (d)) {}

        void sendMessageNow (const juce::MidiMessage& message) override    { device->sendMessageNow (message); }
        juce::String getName() const override                              { return device->getName(); }

    private:
        std::unique_ptr<juce::MidiOutput> device;
    };

    class SystemInputPort final : public MidiInputPort
    {
    public:
        explicit SystemInputPort (std::unique_ptr<juce::MidiInput> d) : device (std::move (d)) {}

        void start() override   { device->start(); }
        void stop() override    { device->stop(); }

    private:
        std::unique_ptr<juce::MidiInput> device;
    };

    class SystemMidiDevices final : public MidiDevices
    {
    public:
        juce::Array<juce::MidiDeviceInfo> getInputs() override     { return juce::MidiInput::getAvailableDevices(); }
        juce::Array<juce::MidiDeviceInfo> getOutputs() override    { return juce::MidiOutput::getAvailableDevices(); }

        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
        {
            // A device that can't be opened gives a null port, so the port's own methods never
            // meet a null device.
            if (auto device = juce::MidiOutput::openDevice (identifier))
                return std::make_unique<SystemOutputPort> (std::move (device));

            return {};
        }

        std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
        {
            // The device keeps a pointer to the callback, which must therefore outlive the port.
            if (auto device = juce::MidiInput::openDevice (identifier, &callback))
                return std::make_unique<SystemInputPort> (std::move (device));

            return {};
        }
    };
}

std::unique_ptr<MidiDevices> makeSystemMidiDevices()
{
    return std::make_unique<SystemMidiDevices>();
}
