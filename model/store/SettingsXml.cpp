/*
 * Turns settings values into XML bytes and back. On the way in, unholdable character references
 * are first replaced by marks if there are any, then a streaming reader drives a listener that
 * fills the caller's map one VALUE at a time, removing the marks again. On the way out, the map is
 * written straight into a memory stream. Both directions share one escaping routine: the writer
 * uses it for names and values, the listener to rebuild a child element as text. The listener
 * relies on its callbacks coming in document order, since its state carries over from one to the
 * next.
 */
#include "SettingsXml.h"
#include "XmlCharacterMarks.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
    /** The characters JUCE's writer leaves as they are; it writes every other one as a reference. */
    bool isLeftAsItIs (juce::juce_wchar c) noexcept
    {
        // Built on the first call only, so the test for each character of a large value is a
        // single lookup.
        static const auto plain = []
        {
            std::array<bool, 128> table {};

            // Starts at 1 because strchr also finds the terminating null: character 0 would
            // otherwise count as plain.
            for (int i = 1; i < 128; ++i)
                table[(size_t) i] = (i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || (i >= '0' && i <= '9')
                                    || std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", i) != nullptr;

            return table;
        }();

        // The range is checked before the lookup, so anything from 128 up is never plain and never
        // indexes past the table.
        return c > 0 && c < 128 && plain[(size_t) c];
    }

    /** As JUCE's writer escapes text: every character but a few plain ones as a reference, even one XML can't hold
        (which the reader takes back as JUCE does, through XmlCharacterMarks). Runs of plain characters are copied as
        they are: a bank's value is megabytes of them. */
    void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text, bool inAttribute)
    {
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            const auto* runStart = p.getAddress();
            auto runEnd = runStart;

            // The cast to uint8 keeps the bytes of a multi-byte character at 128 or above, which
            // ends the run. A run therefore stops on a character boundary, and the decoding below
            // can start there.
            while (*runEnd != 0 && isLeftAsItIs ((juce::juce_wchar) (juce::uint8) *runEnd))
                ++runEnd;

            if (runEnd != runStart)
            {
                out.write (runStart, (size_t) (runEnd - runStart));
                p = juce::CharPointer_UTF8 (runEnd);
                continue;
            }

            // Decodes a whole character, not a byte: é, two bytes in UTF-8, comes out as one
            // reference with the number 233.
            const auto c = p.getAndAdvance();

            switch (c)
            {
                case '&':
                    out << "&amp;";
                    break;
                case '"':
                    out << "&quot;";
                    break;
                case '>':
                    out << "&gt;";
                    break;
                case '<':
                    out << "&lt;";
                    break;
                case '\n':
                case '\r':
                    // A parser turns a raw line break in an attribute into a space, so there it
                    // must go out as a numeric reference (10 for a line feed) to survive reading.
                    // In element text it can stay raw.
                    if (! inAttribute)
                    {
                        out.writeByte ((char) c);
                        break;
                    }

                    [[fallthrough]];
                default:
                    out << "&#" << (int) c << ';';
                    break;
            }
        }
    }

    const char* attributeValue (const char** attributes, const char* name)
    {
        // Names and values alternate in the array, which ends with a null name, hence the step of
        // 2.
        for (; *attributes != nullptr; attributes += 2)
            if (std::strcmp (attributes[0], name) == 0)
                return attributes[1];

        return nullptr;
    }

    juce::String unmarked (const char* value)
    {
        return value != nullptr ? XmlCharacterMarks::unmark (value) : juce::String();
    }

    bool isBlank (const std::string& text)
    {
        return text.find_first_not_of (" \t\r\n") == std::string::npos;
    }

    /** Collects VALUE elements; for one whose value an earlier JUCE kept as XML, writes its first child as JUCE's
        XmlElement::toString writes it on one line. */
    class PropertiesListener : public XmlReader::Listener
    {
    public:
        explicit PropertiesListener (SettingsValues& v) : values (v) {}

        bool rootIsProperties = false;
        bool overBounds = false; // more keys, or a longer one, than a settings file may hold

        void elementStarted (int depth, const char* name, const char** attributes) override
        {
            if (depth == 1)
            {
                rootIsProperties = juce::String::fromUTF8 (name).equalsIgnoreCase ("PROPERTIES");
                return;
            }

            // A new VALUE resets everything the one before left, so a missing val attribute gives
            // an empty value and not the previous one.
            if (depth == 2)
            {
                inValue = juce::String::fromUTF8 (name).equalsIgnoreCase ("VALUE");
                valueName = unmarked (attributeValue (attributes, "name"));
                valueText = unmarked (attributeValue (attributes, "val"));
                child.reset();
                childState = ChildState::none;
                return;
            }

            if (! inValue)
                return;

            // Text gathered so far precedes this element, so it goes out first. This can also
            // settle childState: with "hi" before a first child element, "hi" becomes the value
            // and the element is skipped.
            writeText();

            if (childState == ChildState::none && depth == 3)
                childState = ChildState::writing;

            if (childState != ChildState::writing)
                return;

            // The parent's start tag was left open until now, as only content shows that it
            // doesn't end in "/>".
            closeStartTag();
            child << "<" << name;

            for (; *attributes != nullptr; attributes += 2)
            {
                child << " " << attributes[0] << "=\"";
                // Marks are removed before escaping, so the rebuilt text holds the character's
                // reference again and not its mark.
                writeEscaped (child, XmlCharacterMarks::unmark (attributes[1]), true);
                child << "\"";
            }

            startTagOpen = true;
            openTags.emplace_back (name);
        }

        void elementEnded (int depth) override
        {
            if (! inValue || depth < 2)
                return;

            writeText();

            // The VALUE is complete. A name already in the map passes the key count even when the
            // map is full, and its later value replaces the earlier one.
            if (depth == 2)
            {
                // Past the bounds nothing more is kept, so that the reading costs no more memory than the file.
                if (valueName.getNumBytesAsUTF8() > maxSettingsKeyBytes
                    || (values.size() >= maxSettingsKeys && values.count (valueName) == 0))
                    overBounds = true;
                else if (valueName.isNotEmpty())
                    values[valueName] = childState == ChildState::none ? valueText : child.toUTF8();

                inValue = false;
                return;
            }

            if (childState != ChildState::writing)
                return;

            // A start tag still open here means the element had no content, so it closes itself;
            // otherwise the innermost open name gets its end tag.
            if (std::exchange (startTagOpen, false))
                child << "/>";
            else
                child << "</" << openTags.back().c_str() << ">";

            openTags.pop_back();

            // The first child is finished: later siblings and text in the same VALUE are ignored.
            if (depth == 3)
                childState = ChildState::written;
        }

        void textRead (int depth, const char* text, int length) override
        {
            if (inValue && depth >= 2 && childState != ChildState::written)
            {
                // Gathered until the next tag, so that the white space test and the unmarking see
                // the text whole, even if it arrives in pieces.
                pendingText.append (text, (size_t) length);
                pendingTextDepth = depth;
            }
        }

    private:
        // Moves only forward within a VALUE: none (the val attribute counts), writing (inside the
        // first child element), written (the child is complete, nothing more is added).
        enum class ChildState
        {
            none,
            writing,
            written
        };

        void closeStartTag()
        {
            if (std::exchange (startTagOpen, false))
                child << ">";
        }

        /** JUCE drops text that is only white space; other text before any element is the VALUE's first child. */
        void writeText()
        {
            if (pendingText.empty() || isBlank (pendingText))
            {
                pendingText.clear();
                return;
            }

            // Text directly in the VALUE is a complete child by itself, so the state skips
            // writing.
            if (childState == ChildState::none && pendingTextDepth == 2)
                childState = ChildState::written;
            else if (childState != ChildState::writing)
            {
                pendingText.clear();
                return;
            }

            closeStartTag();
            writeEscaped (child, XmlCharacterMarks::unmark (pendingText.c_str()), false);
            pendingText.clear();
        }

        SettingsValues& values;
        bool inValue = false;
        juce::String valueName, valueText;
        juce::MemoryOutputStream child;
        ChildState childState = ChildState::none;
        bool startTagOpen = false;
        // Names of the elements being rebuilt, innermost last, kept because elementEnded is given
        // only a depth.
        std::vector<std::string> openTags;
        std::string pendingText;
        int pendingTextDepth = 0;
    };

} // namespace

// The map is filled during the reading, so it may already hold entries when the outcome is
// malformed.
XmlReader::Outcome readSettingsXml (const void* data, size_t size, SettingsValues& values)
{
    const auto* text = static_cast<const char*> (data);
    // A marked copy is made only when needed; an empty one means the caller's bytes are read
    // directly. Without marks, a reference such as the one to character 1 would make the XML
    // ill-formed.
    const auto marked = XmlCharacterMarks::needsMarks (text, size) ? XmlCharacterMarks::markUnholdableReferences (text, size)
                                                                   : std::string();
    PropertiesListener listener (values);
    const auto outcome = marked.empty() ? XmlReader::read (text, size, maxSettingsDepth, listener)
                                        : XmlReader::read (marked.data(), marked.size(), maxSettingsDepth, listener);

    if (outcome == XmlReader::Outcome::read && (! listener.rootIsProperties || listener.overBounds))
        return XmlReader::Outcome::malformed;

    return outcome;
}

juce::MemoryBlock settingsXmlBytes (const SettingsValues& values)
{
    // Sized once: growing it step by step would copy megabytes over and over.
    size_t expected = 64;

    // The markup around each entry takes 26 bytes, within the 32 allowed. Escapes aren't counted
    // (an ampersand grows from 1 byte to 5), so the stream may still have to grow.
    for (const auto& [key, value] : values)
        expected += key.getNumBytesAsUTF8() + value.getNumBytesAsUTF8() + 32;

    juce::MemoryOutputStream out (expected);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";

    for (const auto& [key, value] : values)
    {
        out << "  <VALUE name=\"";
        writeEscaped (out, key, true);
        out << "\" val=\"";
        writeEscaped (out, value, true);
        out << "\"/>\n";
    }

    out << "</PROPERTIES>\n";
    return out.getMemoryBlock();
}
