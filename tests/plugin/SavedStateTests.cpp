#include "ProcessorRig.h"
#include "SavedState.h"
#include "StatusTexts.h"

#include <cstring>

// A project file hands the plug-in whatever bytes it holds. JUCE 7's XML reader read past the end of its copy of the
// text at a reference cut off at the end ("&#x"), and a state nested 100,000 deep ran it out of stack; the reader
// of our own must take neither, nor anything else that isn't a whole state of ours, and restore nothing from it.

namespace
{
    constexpr juce::uint32 stateMagic = 0x21324356;

    std::string header (juce::uint32 magic, size_t length)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt ((int) length);
        return { static_cast<const char*> (out.getData()), out.getDataSize() };
    }

    // Each block ends where its text ends, with no zero byte after it: a reader that looks past the text looks
    // past the block.
    std::string asWritten (const std::string& text) { return header (stateMagic, text.size()) + text; }
    std::string lengthPastTheEnd (const std::string& text) { return header (stateMagic, text.size() + 1000) + text; }
    std::string lengthZero (const std::string& text) { return header (stateMagic, 0) + text; }
    std::string headerOnly (const std::string& text) { return header (stateMagic, text.size()); }
    std::string wrongMagic (const std::string& text) { return header (stateMagic + 1, text.size()) + text; }

    std::string nested (int depth)
    {
        std::string text;

        for (int i = 0; i < depth; ++i)
            text += "<a>";

        for (int i = 0; i < depth; ++i)
            text += "</a>";

        return text;
    }

    juce::MemoryBlock stateOf (SorvaneProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    juce::String fromCodePoints (std::initializer_list<juce::juce_wchar> characters)
    {
        juce::String text;

        for (auto c : characters)
            text += juce::String::charToString (c);

        return text;
    }

    void expectSameAttributes (const SavedState::Element& ours, const juce::XmlElement& juces)
    {
        ASSERT_EQ (ours.attributes.size(), (size_t) juces.getNumAttributes());

        for (int i = 0; i < juces.getNumAttributes(); ++i)
        {
            EXPECT_EQ (ours.attributes[(size_t) i].first, juces.getAttributeName (i));
            EXPECT_EQ (ours.attributes[(size_t) i].second, juces.getAttributeValue (i));
        }
    }
} // namespace

TEST (SavedState, HostileBlocksAreReadAsNothingAndRestoreNothing)
{
    const std::string inValue = "<Sorvane channel=\"9\"><A name=\"";
    const std::string inText = "<Sorvane channel=\"9\"><A>";
    const std::string valueToEnd = "\"/></Sorvane>";

    struct Case
    {
        std::string what, before, after;
        std::string (*wrap) (const std::string&);
    };

    std::vector<Case> cases {
        { "nested 100,000 deep", "<Sorvane channel=\"9\" name=\"", "\">" + nested (100000) + "</Sorvane>", asWritten },
        { "DOCTYPE with entities", "<!DOCTYPE Sorvane [<!ENTITY nine \"9\"><!ENTITY name \"&nine;&nine;&nine;\">]>"
                                   "<Sorvane channel=\"&nine;\"><A name=\"&name;",
          valueToEnd,
          asWritten },
        { "invalid UTF-8", inValue, "\xc3\x28" + valueToEnd, asWritten },
        { "UTF-8 cut off after its lead byte", inValue, "\xe2", asWritten },
        { "length past the end of the block", inValue, "\"/></Sorv", lengthPastTheEnd },
        { "length 0", inValue, valueToEnd, lengthZero },
        { "8 bytes", inValue, valueToEnd, headerOnly },
        { "wrong magic", inValue, valueToEnd, wrongMagic },
        { "text longer than the bound", inValue, "\"/>" + std::string (SavedState::maxTextSize, ' ') + "</Sorvane>", asWritten },
    };

    for (const std::string reference : { "&#x", "&#x1f", "&#", "&#12", "&", "&am" })
    {
        cases.push_back ({ reference + " cut off in a value", inValue, reference, asWritten });
        cases.push_back ({ reference + " cut off in text", inText, reference, asWritten });
    }

    // Each case is a whole state but for its tail or its wrapper.
    const auto whole = asWritten (inValue + "Pad" + valueToEnd);
    ASSERT_TRUE (SavedState::read (whole.data(), (int) whole.size()).has_value());

    ProcessorRig rig;
    auto& p = rig.processor;
    p.setParam (0, findParam ("cut"), 5);
    p.setPartName (0, "Keep");
    p.baseChannel = 3;
    const auto before = stateOf (p);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> read, restored;

        // One of the paddings ends the text where an allocation rounded to 4, 8 or 16 bytes ends.
        for (int padding = 0; padding < 32; ++padding)
        {
            const auto block = c.wrap (c.before + std::string ((size_t) padding, 'x') + c.after);
            const auto exact = std::make_unique<char[]> (block.size());
            std::memcpy (exact.get(), block.data(), block.size());

            if (SavedState::read (exact.get(), (int) block.size()).has_value())
                read.push_back (padding);

            p.setStatus ({});
            p.setStateInformation (exact.get(), (int) block.size());

            if (stateOf (p) != before || p.getStatusText() != StatusTexts::stateNotReadable)
                restored.push_back (padding);
        }

        EXPECT_EQ (read, std::vector<int>()) << "paddings the reader read a state from";
        EXPECT_EQ (restored, std::vector<int>()) << "paddings that changed the state or left the status line";
    }
}

// Every state JUCE wrote restores as its reader read it, the names a synth's program may bring included: control
// characters, which JUCE writes as references XML has no room for, and the rest of what it writes as references.
TEST (SavedState, ReadsWhatJuceWroteAsJucesReaderDid)
{
    const juce::String names[] {
        fromCodePoints ({ 'A', 1, 'B', 8, 11, 31 }),
        fromCodePoints ({ 0x7f, 0x80, 0xe9, 0xff }),
        fromCodePoints ({ 0xfffe, 0xffff, 0xd800, 0x1f600 }),
        fromCodePoints ({ 0xe000, '#', '1', ';' }),
        fromCodePoints ({ '&', '<', '>', '"', '\'', '\t', '\n', '\r' }),
        {},
    };

    for (auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        ProcessorRig source;
        source.processor.setPartName (1, name);
        const auto block = stateOf (source.processor);

        const auto ours = SavedState::read (block.getData(), (int) block.getSize());
        const auto juces = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        ASSERT_TRUE (ours.has_value());
        ASSERT_NE (juces, nullptr);

        expectSameAttributes (ours->root, *juces);

        for (int part = 0; part < 2; ++part)
        {
            ASSERT_TRUE (ours->parts[(size_t) part].has_value());
            expectSameAttributes (*ours->parts[(size_t) part], *juces->getChildElement (part));
        }

        ProcessorRig target;
        target.processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (target.processor.getPartName (1), name);
    }
}
