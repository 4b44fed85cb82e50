/*
 * Reads a saved plug-in state from JUCE's binary XML form into plain attribute lists, one for the
 * root and one for each part found. read checks the eight-byte header, marks character references
 * ahead of the parser, and lets a listener collect the elements; the marks are undone as each
 * attribute value is stored. The Element getters then look values up by name and turn text into
 * numbers or flags.
 */
#include "SavedState.h"

#include "PartParameters.h"
#include "XmlCharacterMarks.h"
#include "XmlReader.h"

#include <algorithm>

namespace
{
    constexpr juce::uint32 stateMagic = 0x21324356; // the tag of JUCE's binary XML wrapper

    // The root and its parts: two levels, and room for a later version's to nest a little deeper.
    constexpr int maxDepth = 8;

    SavedState::Element elementOf (const char** attributes)
    {
        SavedState::Element element;

        // The array alternates names and values and ends with a null pointer, hence the step of
        // two.
        for (; *attributes != nullptr; attributes += 2)
            element.attributes.emplace_back (juce::String::fromUTF8 (attributes[0]),
                                             XmlCharacterMarks::unmark (attributes[1]));

        return element;
    }

    class StateListener final : public XmlReader::Listener
    {
    public:
        // Elements below depth 2 are ignored, and of several elements for the same part the first
        // one counts.
        void elementStarted (int depth, const char* name, const char** attributes) override
        {
            const auto tag = juce::String::fromUTF8 (name);

            if (depth == 1)
            {
                isOurs = tag.equalsIgnoreCase ("Sorvane");
                state.root = elementOf (attributes);
            }
            else if (depth == 2)
            {
                // Saved states may spell the parts in either case.
                for (size_t part = 0; part < state.parts.size(); ++part)
                    if (! state.parts[part].has_value() && tag.equalsIgnoreCase (partLetter ((int) part)))
                        state.parts[part] = elementOf (attributes);
            }
        }

        bool isOurs = false;
        SavedState state;
    };
} // namespace

std::optional<SavedState> SavedState::read (const void* data, int size)
{
    // Four bytes of tag and four of length come before the text. Refusing 8 or less also keeps
    // size - 8 below from going negative before its cast.
    if (data == nullptr || size <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return {};

    const auto storedLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    // The stored length may claim more than was handed over: 500 stored in a block of 100 bytes
    // gives 92.
    const auto length = std::min (storedLength, (size_t) size - 8);

    if (length == 0 || length > maxTextSize)
        return {};

    // JUCE's reader took the text up to a zero byte.
    const auto* text = bytes + 8;
    const auto textEnd = std::find (text, text + length, '\0');
    const auto marked = XmlCharacterMarks::markUnholdableReferences (text, (size_t) (textEnd - text));

    StateListener listener;

    // The root's name is known only once the parser has run, so it is checked after a successful
    // read.
    if (XmlReader::read (marked.data(), marked.size(), maxDepth, listener) != XmlReader::Outcome::read
        || ! listener.isOurs)
        return {};

    return std::move (listener.state);
}

// The pointer leads into this element's own list and lasts only as long as that list is unchanged.
// With duplicate names the first wins.
const juce::String* SavedState::Element::find (juce::StringRef name) const
{
    for (auto& [attributeName, value] : attributes)
        if (attributeName == name)
            return &value;

    return nullptr;
}

bool SavedState::Element::hasAttribute (juce::StringRef name) const
{
    return find (name) != nullptr;
}

juce::String SavedState::Element::getStringAttribute (juce::StringRef name, const juce::String& fallback) const
{
    const auto* value = find (name);
    return value != nullptr ? *value : fallback;
}

int SavedState::Element::getIntAttribute (juce::StringRef name, int fallback) const
{
    const auto* value = find (name);
    // The fallback covers only a missing attribute; text without a number gives 0.
    return value != nullptr ? value->getIntValue() : fallback;
}

bool SavedState::Element::getBoolAttribute (juce::StringRef name, bool fallback) const
{
    const auto* value = find (name);

    if (value == nullptr)
        return fallback;

    // Only the first character after leading spaces decides: " yes" and "10" are true, while "on"
    // and an empty value are false, whatever the fallback.
    const auto first = *value->getCharPointer().findEndOfWhitespace();
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
