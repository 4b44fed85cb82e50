#include "XmlCharacterMarks.h"
#include "XmlReader.h"

#include <gtest/gtest.h>

namespace
{
    struct ValueOfV final : public XmlReader::Listener
    {
        void elementStarted (int, const char*, const char** attributes) override
        {
            if (attributes[0] != nullptr)
                value = XmlCharacterMarks::unmark (attributes[1]);
        }

        juce::String value;
    };
} // namespace

// A part name from the synth may hold control characters, which JUCE saved as references XML has no room for and
// read back; each value must come out as JUCE's own reader took it from the same text, whatever the mark's own
// character does around it.
TEST (XmlCharacterMarks, ValuesReadAsJuceReadThem)
{
    struct Case
    {
        const char* value;
        bool readable;
    };

    const Case cases[] {
        { "Init", true },
        { "A&#1;B&#31;", true },
        { "&#x1f;&#x1F;&#0001;", true },
        { "&#65534;&#65535;&#55296;&#xdfff;", true },
        { "&#0;zero", true },
        { "&#9;&#10;&#13;&#233;&#128512;", true },
        { "&#57344;&#xe000;", true },
        { "\xee\x80\x80", true },
        { "\xee\x80\x80#1;", true },
        { "&#57344;#9;\xee\x80\x80&#1;", true },
        { "&amp;#1;", true },
        { "&#x110000;", false },
        { "&#1114112;", false },
        { "&#1", false },
        { "&#x;", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto text = std::string ("<e v=\"") + c.value + "\"/>";
        const auto marked = XmlCharacterMarks::markUnholdableReferences (text.data(), text.size());

        ValueOfV listener;
        const auto outcome = XmlReader::read (marked.data(), marked.size(), 1, listener);
        ASSERT_EQ (outcome == XmlReader::Outcome::read, c.readable);

        if (c.readable)
            EXPECT_EQ (listener.value, juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()))->getStringAttribute ("v"));
    }
}
