#include "FuzzSupport.h"
#include "SavedState.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The reader of the block a host hands back, alone, so that it sees many inputs a second: it never crashes, and
// what it reads, written again as getStateInformation writes it (JUCE's writer), reads back the same, and as JUCE's
// own reader reads that block. fuzz_plugin_state covers the restore around it.

namespace
{
    juce::MemoryBlock blockOf (const SavedState& state, bool onlyOurKindOfNames)
    {
        // JUCE's reader takes a narrower set of names than XML allows: it is asked about the names a state of ours
        // holds, which are ASCII letters and digits.
        auto isOurKind = [] (const juce::String& name)
        {
            return name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        };

        auto setAttributes = [&] (juce::XmlElement& xml, const SavedState::Element& element)
        {
            for (auto& [name, value] : element.attributes)
                if (! onlyOurKindOfNames || isOurKind (name))
                    xml.setAttribute (name, value);
        };

        juce::XmlElement root ("Sorvane");
        setAttributes (root, state.root);

        for (size_t part = 0; part < state.parts.size(); ++part)
            if (state.parts[part].has_value())
                setAttributes (*root.createNewChildElement (part == 0 ? "A" : "B"), *state.parts[part]);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        return block;
    }

    std::optional<SavedState> read (const juce::MemoryBlock& block)
    {
        return SavedState::read (block.getData(), (int) block.getSize());
    }

    bool sameAttributes (const SavedState::Element& ours, const juce::XmlElement& juces)
    {
        if (ours.attributes.size() != (size_t) juces.getNumAttributes())
            return false;

        for (int i = 0; i < juces.getNumAttributes(); ++i)
            if (ours.attributes[(size_t) i] != std::pair (juces.getAttributeName (i), juces.getAttributeValue (i)))
                return false;

        return true;
    }

    /** The block JUCE wrote is one its own reader is safe on. */
    bool juceReadsTheSame (const juce::MemoryBlock& block, const SavedState& ours)
    {
        const auto juces = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

        if (juces == nullptr || ! sameAttributes (ours.root, *juces))
            return false;

        for (size_t part = 0; part < ours.parts.size(); ++part)
            if (auto* element = juces->getChildByName (part == 0 ? "A" : "B");
                (element != nullptr) != ours.parts[part].has_value()
                || (element != nullptr && ! sameAttributes (*ours.parts[part], *element)))
                return false;

        return true;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto state = SavedState::read (data, (int) size);

    if (! state.has_value())
        return 0;

    const auto again = read (blockOf (*state, false));
    fuzz::require (again.has_value() && again->root == state->root && again->parts == state->parts, "a state read and written again reads differently");

    const auto ourKind = blockOf (*state, true);
    const auto readBack = read (ourKind);
    fuzz::require (readBack.has_value() && juceReadsTheSame (ourKind, *readBack),
                   "a block JUCE wrote reads differently from how JUCE's reader reads it");
    return 0;
}
