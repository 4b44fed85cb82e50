#include "SorvaneProcessor.h"

#include "PartParameters.h"

namespace
{
    constexpr juce::uint32 stateMagic = 0x21324356;    // the tag of JUCE's binary XML wrapper

    /** The XML inside a saved block, or nothing when the block is not one of ours. */
    std::unique_ptr<juce::XmlElement> unwrapState (const void* data, int size)
    {
        if (data == nullptr || size <= 8)
            return {};

        auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
            return {};

        const auto storedLength = (juce::uint32) juce::ByteOrder::littleEndianInt (bytes + 4);
        const auto length = juce::jmin ((size_t) storedLength, (size_t) size - 8);

        // JUCE 7's XML reader steps over the bytes a UTF-8 lead byte announces without looking at them: text that
        // isn't valid UTF-8 takes it past the end of the block, or round in circles. Ours always is.
        if (length == 0 || ! juce::CharPointer_UTF8::isValidString (bytes + 8, (int) length))
            return {};

        auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) length));

        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("Sorvane"))
            return {};

        return xml;
    }

    // JUCE's own tag lookups assert when only the case differs; saved states may spell the parts either way.
    const juce::XmlElement* findPartElement (const juce::XmlElement& root, int part)
    {
        for (auto* child : root.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (partLetter (part)))
                return child;

        return nullptr;
    }
}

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

        for (int index = 0; index < numParams; ++index)
            element->setAttribute (defs[(size_t) index].id, getParam (part, index));
    }

    copyXmlToBinary (root, destination);
}

void SorvaneProcessor::setStateInformation (const void* data, int size)
{
    const auto root = unwrapState (data, size);

    if (root == nullptr)
        return;

    currentPart.store (juce::jlimit (0, 1, root->getIntAttribute ("part", 0)));
    baseChannel.store (juce::jlimit (0, 15, root->getIntAttribute ("channel", 0)));
    forwardToUsb.store (root->getBoolAttribute ("forward", false));
    pushOnLoad.store (root->getBoolAttribute ("pushOnLoad", true));
    firmwareVersion.store (root->getIntAttribute ("firmware", 3) == 2 ? 2 : 3);

    // Hosts restore often (undo, preset switches, validators): ports that already are what the state names stay
    // open rather than being enumerated and opened again each time.
    const auto inputChoice = root->getStringAttribute ("in");
    const auto outputChoice = root->getStringAttribute ("out");

    if (! usbPortsAlreadyAre (inputChoice, outputChoice))
        setUsbPorts (inputChoice, outputChoice);

    midiRoute.store (juce::jlimit (0, 1, root->getIntAttribute ("mode", 0)));

    auto& defs = paramDefs();

    for (int part = 0; part < 2; ++part)
    {
        auto* element = findPartElement (*root, part);

        if (element == nullptr)
            continue;

        Program program;
        program.name = element->getStringAttribute ("name", "Init");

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
    for (auto& sent : lastSentValues[(size_t) part])
        sent.store (-1);

    nameNeedsSending[(size_t) part].store (true);
    changedIndexes[(size_t) part].markAll();
}
