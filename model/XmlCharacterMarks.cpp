/*
 * Respells characters that expat would refuse as plain text before parsing, and restores them in
 * the attribute values afterwards. needsMarks applies the same tests as markUnholdableReferences
 * without building a string, so a caller can skip the copy when it returns false. Both decode
 * references with referenceAt and judge them with xmlCanHold. unmark reads back exactly the
 * spelling appendMark writes, so those two must change together.
 */
#include "XmlCharacterMarks.h"

#include <cstring>

namespace
{
    constexpr juce::uint32 markCharacter = 0xe000;
    constexpr const char* markBytes = "\xee\x80\x80";
    constexpr size_t markSize = 3;

    // The gaps between these ranges are the control characters other than tab, line feed and
    // carriage return, the surrogates, and U+FFFE and U+FFFF.
    bool xmlCanHold (juce::uint32 c) noexcept
    {
        return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
               || (c >= 0x10000 && c <= 0x10ffff);
    }

    struct Reference
    {
        juce::uint32 character = 0;
        size_t length = 0; // 0: no whole reference to a character begins here
    };

    /** The character reference ("&#65;", "&#x41;") that begins text, read as expat reads one. */
    Reference referenceAt (const char* text, size_t size) noexcept
    {
        // The shortest whole reference, such as "&#1;", takes four bytes.
        if (size < 4 || text[0] != '&' || text[1] != '#')
            return {};

        const auto hex = text[2] == 'x';
        const size_t firstDigit = hex ? 3 : 2;
        juce::uint32 character = 0;
        size_t i = firstDigit;

        for (; i < size && text[i] != ';'; ++i)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) text[i])
                                   : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);

            if (digit < 0)
                return {};

            // The check below runs after every digit, so character is at most 0x10ffff before this
            // multiplication and can't overflow 32 bits, however many digits follow.
            character = character * (hex ? 16u : 10u) + (juce::uint32) digit;

            // Past U+10FFFF it names no character at all: left for expat to refuse.
            if (character > 0x10ffff)
                return {};
        }

        // Either there were no digits, as in "&#x;", or the text ended before a semicolon.
        if (i == firstDigit || i == size)
            return {};

        // i stands on the semicolon, so "&#x1;" gives character 1 and length 5.
        return { character, i + 1 };
    }

    // The number is decimal even when the reference was hexadecimal: "&#x1F;" becomes U+E000
    // followed by "#31;".
    void appendMark (std::string& text, juce::uint32 character)
    {
        text.append (markBytes, markSize);
        text += '#';
        text += std::to_string (character);
        text += ';';
    }
} // namespace

std::string XmlCharacterMarks::markUnholdableReferences (const char* text, size_t size)
{
    std::string marked;
    marked.reserve (size);

    for (size_t i = 0; i < size;)
    {
        // Runs with neither a reference nor U+E000's first byte are copied whole: a bank's value is megabytes of them.
        auto runEnd = i;

        while (runEnd < size && text[runEnd] != '&' && (juce::uint8) text[runEnd] != (juce::uint8) markBytes[0])
            ++runEnd;

        marked.append (text + i, runEnd - i);
        i = runEnd;

        if (i == size)
            break;

        if (text[i] == '&')
        {
            if (const auto reference = referenceAt (text + i, size - i);
                reference.length > 0 && (! xmlCanHold (reference.character) || reference.character == markCharacter))
            {
                appendMark (marked, reference.character);
                i += reference.length;
                continue;
            }
        }
        else if (size - i >= markSize && std::memcmp (text + i, markBytes, markSize) == 0)
        {
            // A raw U+E000 becomes U+E000 followed by "#57344;", the same mark its reference gets.
            appendMark (marked, markCharacter);
            i += markSize;
            continue;
        }

        // An ampersand that needs no mark, or a 0xee byte that begins another character, is copied
        // alone. This step also guarantees progress, since the next run would stop at once on the
        // same byte.
        marked += text[i++];
    }

    return marked;
}

bool XmlCharacterMarks::needsMarks (const char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        if ((juce::uint8) text[i] == (juce::uint8) markBytes[0])
        {
            if (size - i >= markSize && std::memcmp (text + i, markBytes, markSize) == 0)
                return true;
        }
        else if (text[i] == '&')
        {
            if (const auto reference = referenceAt (text + i, size - i);
                reference.length > 0 && (! xmlCanHold (reference.character) || reference.character == markCharacter))
                return true;
        }
    }

    return false;
}

juce::String XmlCharacterMarks::unmark (const char* value)
{
    if (std::strstr (value, markBytes) == nullptr)
        return juce::String::fromUTF8 (value);

    juce::String result;

    // For "a", a mark of U+0001 and "b", the first pass appends "a" and the character, and leaves
    // value at "b" for the return below.
    while (const auto* mark = std::strstr (value, markBytes))
    {
        result += juce::String::fromUTF8 (value, (int) (mark - value));
        value = mark + markSize;

        if (*value == '#')
            ++value;

        juce::uint32 character = 0;

        for (; *value >= '0' && *value <= '9'; ++value)
            character = character * 10 + (juce::uint32) (*value - '0');

        if (*value == ';')
            ++value;

        // As JUCE's reader appended the character it read from a reference.
        result << (juce::juce_wchar) character;
    }

    return result + juce::String::fromUTF8 (value);
}
