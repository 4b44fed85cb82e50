/*
 * Turns settings XML into name/value pairs and back. Reading streams the bytes through XmlReader
 * into a listener, which gathers each VALUE under the root as its tags and text arrive and stores
 * it when its end tag comes. Writing puts every pair into one VALUE element with both parts as
 * attributes. A separate byte pass replaces numeric character references that XML forbids. Reading
 * and writing share the same tag names, and the writer and the byte pass share one test of which
 * characters XML can hold.
 */
#include "SettingsXml.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    // Rules out most control characters, the surrogates, U+FFFE and U+FFFF.
    bool isXmlCharacter (juce::juce_wchar c) noexcept
    {
        return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
               || (c >= 0x10000 && c <= 0x10ffff);
    }

    /** The characters JUCE's writer leaves as they are; it writes every other one as a reference. */
    bool isLeftAsItIs (juce::juce_wchar c) noexcept
    {
        // The range test keeps zero out, since strchr would match it against the list's own
        // terminator.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || (c > 0 && c < 0x80 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr);
    }

    /** As JUCE's writer escapes text, with one difference: a character XML can't hold is written as U+FFFD, so
        that what is written always reads back. */
    void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text, bool inAttribute)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (isLeftAsItIs (c))
            {
                out.writeByte ((char) c);
                continue;
            }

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
                    if (! inAttribute)
                    {
                        out.writeByte ((char) c);
                        break;
                    }

                    // A raw line break in an attribute would read back as a space, so there it
                    // becomes a reference: a line feed gives "&#10;".
                    [[fallthrough]];
                default:
                    // The number is decimal: é gives "&#233;", and U+0001 gives "&#65533;".
                    out << "&#" << (int) (isXmlCharacter (c) ? c : replacementCharacter) << ';';
                    break;
            }
        }
    }

    // The array alternates names and values and ends with a null name. The comparison is
    // case-sensitive, unlike the one for element names.
    const char* attributeValue (const char** attributes, const char* name)
    {
        for (; *attributes != nullptr; attributes += 2)
            if (std::strcmp (attributes[0], name) == 0)
                return attributes[1];

        return nullptr;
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

        void elementStarted (int depth, const char* name, const char** attributes) override
        {
            if (depth == 1)
            {
                rootIsProperties = juce::String::fromUTF8 (name).equalsIgnoreCase ("PROPERTIES");
                return;
            }

            if (depth == 2)
            {
                inValue = juce::String::fromUTF8 (name).equalsIgnoreCase ("VALUE");
                // A missing attribute gives an empty string: without a name the VALUE is dropped
                // at its end, without a val its value is empty.
                valueName = juce::String::fromUTF8 (attributeValue (attributes, "name"));
                valueText = juce::String::fromUTF8 (attributeValue (attributes, "val"));
                child.reset();
                childState = ChildState::none;
                return;
            }

            if (! inValue)
                return;

            // Text before this tag has to go out first. It may also become the VALUE's first child
            // itself, which moves childState on, so the checks below must come after it.
            writeText();

            if (childState == ChildState::none && depth == 3)
                childState = ChildState::writing;

            if (childState != ChildState::writing)
                return;

            closeStartTag();
            child << "<" << name;

            for (; *attributes != nullptr; attributes += 2)
            {
                child << " " << attributes[0] << "=\"";
                writeEscaped (child, juce::String::fromUTF8 (attributes[1]), true);
                child << "\"";
            }

            // The closing ">" waits until some content arrives, so that an element without any can
            // end in "/>".
            startTagOpen = true;
            openTags.emplace_back (name);
        }

        void elementEnded (int depth) override
        {
            if (! inValue || depth < 2)
                return;

            writeText();

            if (depth == 2)
            {
                // A first child wins over a val attribute. With <VALUE name="a"><B
                // x="1"><C/></B></VALUE>, "a" becomes <B x="1"><C/></B>. A later VALUE of the same
                // name replaces this one.
                if (valueName.isNotEmpty())
                    values[valueName] = childState == ChildState::none ? valueText : child.toUTF8();

                inValue = false;
                return;
            }

            if (childState != ChildState::writing)
                return;

            if (std::exchange (startTagOpen, false))
                child << "/>";
            else
                child << "</" << openTags.back().c_str() << ">";

            openTags.pop_back();

            // Depth 3 is the first child itself, so whatever follows it in this VALUE is ignored.
            if (depth == 3)
                childState = ChildState::written;
        }

        void textRead (int depth, const char* text, int length) override
        {
            if (inValue && depth >= 2 && childState != ChildState::written)
            {
                // Text is gathered until the next tag, so that a run delivered in pieces is
                // decoded and tested for blankness as a whole.
                pendingText.append (text, (size_t) length);
                pendingTextDepth = depth;
            }
        }

    private:
        // Where the current VALUE stands: nothing kept yet, inside its first child, or first child
        // complete. It goes back to none at each depth 2 start tag.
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

            if (childState == ChildState::none && pendingTextDepth == 2)
                childState = ChildState::written;
            else if (childState != ChildState::writing)
            {
                pendingText.clear();
                return;
            }

            closeStartTag();
            writeEscaped (child, juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size()), false);
            pendingText.clear();
        }

        SettingsValues& values;
        bool inValue = false;
        juce::String valueName, valueText;
        juce::MemoryOutputStream child;
        ChildState childState = ChildState::none;
        bool startTagOpen = false;
        // The names of the elements being written, innermost last, since elementEnded is told only
        // the depth.
        std::vector<std::string> openTags;
        std::string pendingText;
        int pendingTextDepth = 0;
    };

    /** The code point a reference's digits name, or -1 past U+10FFFF. */
    juce::int64 referencedCharacter (const char* digits, size_t count, bool hex)
    {
        juce::int64 value = 0;

        for (size_t i = 0; i < count; ++i)
        {
            value = value * (hex ? 16 : 10) + juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) digits[i]);

            // Stopping here also keeps a long run of digits from overflowing. Hex "1F600" passes
            // through 1, 31, 502 and 8032 to 128512.
            if (value > 0x10ffff)
                return -1;
        }

        return value;
    }
} // namespace

XmlReader::Outcome readSettingsXml (const void* data, size_t size, SettingsValues& values)
{
    PropertiesListener listener (values);
    const auto outcome = XmlReader::read (data, size, maxSettingsDepth, listener);

    // The root is judged only after the read, so values may already hold entries when this returns
    // malformed.
    if (outcome == XmlReader::Outcome::read && ! listener.rootIsProperties)
        return XmlReader::Outcome::malformed;

    return outcome;
}

// A value that was read from a child element is written as an escaped val attribute like the
// others.
juce::MemoryBlock settingsXmlBytes (const SettingsValues& values)
{
    juce::MemoryOutputStream out;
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

// Works on bytes and changes only complete references: "&#x1;" becomes "&#65533;", while "&#65;"
// is copied as it stands.
juce::MemoryBlock withBadCharacterReferencesReplaced (const void* data, size_t size)
{
    const auto* text = static_cast<const char*> (data);
    juce::MemoryOutputStream out (size);

    for (size_t i = 0; i < size;)
    {
        if (i + 2 < size && text[i] == '&' && text[i + 1] == '#')
        {
            const bool hex = text[i + 2] == 'x';
            const auto start = i + (hex ? 3 : 2);
            auto end = start;

            while (end < size && (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[end]) >= 0 : juce::CharacterFunctions::isDigit (text[end])))
                ++end;

            // A reference without digits or without its semicolon is no match, and its bytes are
            // copied one by one below.
            if (end > start && end < size && text[end] == ';')
            {
                const auto c = referencedCharacter (text + start, end - start, hex);

                if (c < 0 || ! isXmlCharacter ((juce::juce_wchar) c))
                    out << "&#" << (int) replacementCharacter << ";";
                else
                    out.write (text + i, end + 1 - i);

                i = end + 1;
                continue;
            }
        }

        out.writeByte (text[i++]);
    }

    return out.getMemoryBlock();
}
