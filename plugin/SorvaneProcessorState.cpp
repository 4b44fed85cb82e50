/*
 * Writes the plugin's settings and both parts to XML for the host and restores them. Restoring
 * goes from the settings to the parts, because sending a part depends on the firmware, the USB
 * ports and pushOnLoad being in place. A part is loaded as if it came from the synth, and only
 * then sent or marked for sending if pushOnLoad asks for it.
 */
#include "SorvaneProcessor.h"

#include "PartParameters.h"
#include "SavedState.h"
#include "StatusTexts.h"

void SorvaneProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::XmlElement root ("Sorvane");
    root.setAttribute ("version", 1);
    root.setAttribute ("part", currentPart.load());
    root.setAttribute ("channel", baseChannel.load());
    root.setAttribute ("mode", midiRoute.load());
    root.setAttribute ("in", inputDeviceId.get());
    root.setAttribute ("out", outputDeviceId.get());
    root.setAttribute ("forward", forwardToUsb.load() ? 1 : 0);
    root.setAttribute ("pushOnLoad", pushOnLoad.load() ? 1 : 0);
    root.setAttribute ("firmware", firmwareVersion.load());

    auto& defs = paramDefs();

    for (int part = 0; part < 2; ++part)
    {
        auto* element = root.createNewChildElement (partLetter (part));
        element->setAttribute ("name", getPartName (part));

        // Values are stored under their parameter id, not their index, so an id that changes no
        // longer finds its value in older states.
        for (int index = 0; index < numParams; ++index)
            element->setAttribute (defs[(size_t) index].id, getParam (part, index));
    }

    copyXmlToBinary (root, destination);
}

void SorvaneProcessor::setStateInformation (const void* data, int size)
{
    const auto state = SavedState::read (data, size);

    // Nothing has been stored yet at this point, so an unreadable state leaves settings and parts
    // as they were.
    if (! state.has_value())
    {
        setStatus (StatusTexts::stateNotReadable);
        changes.sendChangeMessage();
        return;
    }

    auto& root = state->root;
    currentPart.store (juce::jlimit (0, 1, root.getIntAttribute ("part", 0)));
    // Out-of-range numbers go to the nearest limit: a saved channel of 20 becomes 15.
    baseChannel.store (juce::jlimit (0, 15, root.getIntAttribute ("channel", 0)));
    forwardToUsb.store (root.getBoolAttribute ("forward", false));
    pushOnLoad.store (root.getBoolAttribute ("pushOnLoad", true));
    firmwareVersion.store (root.getIntAttribute ("firmware", 3) == 2 ? 2 : 3);

    // Hosts restore often (undo, preset switches, validators): ports that already are what the state names stay
    // open rather than being enumerated and opened again each time.
    const auto inputChoice = root.getStringAttribute ("in");
    const auto outputChoice = root.getStringAttribute ("out");

    if (! usbPortsAlreadyAre (inputChoice, outputChoice))
        setUsbPorts (inputChoice, outputChoice);

    midiRoute.store (juce::jlimit (0, 1, root.getIntAttribute ("mode", 0)));

    auto& defs = paramDefs();

    for (int part = 0; part < 2; ++part)
    {
        auto& element = state->parts[(size_t) part];

        if (! element.has_value())
            continue;

        Program program;
        program.name = element->getStringAttribute ("name", "Init");

        // A parameter absent from the state keeps the value a new Program starts with.
        for (int index = 0; index < numParams; ++index)
            if (auto* id = defs[(size_t) index].id; element->hasAttribute (id))
                program.values[(size_t) index] = element->getIntAttribute (id);

        loadProgram (part, program, true);

        if (! pushOnLoad.load())
            continue;

        if (hasUsbOutput())
            sendProgram (part);
        else
            resendPart (part);
    }

    changes.sendChangeMessage();
}

void SorvaneProcessor::resendPart (int part)
{
    // Loading recorded these values as sent; -1 wipes that record, and every index is marked
    // changed along with the name.
    for (auto& sent : lastSentValues[(size_t) part])
        sent.store (-1);

    nameNeedsSending[(size_t) part].store (true);
    changedIndexes[(size_t) part].markAll();
}
