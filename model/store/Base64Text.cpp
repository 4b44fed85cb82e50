/*
 * Turns bytes into text of the form "count.characters" and back, both over one 64-character
 * alphabet with the least significant bits first. Encoding works on groups of three bytes;
 * decoding looks each character up in a table built once from the same alphabet, so the two
 * directions can't drift apart. The decoder fills a block of its own and hands it over only at the
 * end.
 */
#include "Base64Text.h"

#include <array>

namespace
{
    constexpr const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    /** Each character's six bits, or -1 for one outside the alphabet. */
    const std::array<juce::int8, 256>& decodingTable()
    {
        static const auto table = []
        {
            std::array<juce::int8, 256> t;
            t.fill (-1);

            for (int i = 0; i < 64; ++i)
                t[(size_t) (juce::uint8) alphabet[i]] = (juce::int8) i;

            return t;
        }();

        return table;
    }
} // namespace

juce::String base64Text (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    // Bits rounded up to whole sixes: 1 byte gives (8 + 5) / 6 = 2 characters, 3 bytes give 29 / 6
    // = 4.
    const auto characters = (size * 8 + 5) / 6;
    const auto count = juce::String ((juce::uint64) size);

    // Written straight into the text's own storage, as JUCE does: a bank's text is megabytes.
    juce::String text (count);
    // The 2 is for the full stop and the closing null.
    text.preallocateBytes ((size_t) count.length() + 2 + characters);
    auto* out = text.getCharPointer().getAddress() + count.length();
    *out++ = '.';

    // Three bytes are four characters; a last partial group takes zero bits from beyond the end.
    for (size_t i = 0; i < size; i += 3)
    {
        juce::uint32 bits = bytes[i];

        if (i + 1 < size)
            bits |= (juce::uint32) bytes[i + 1] << 8;

        if (i + 2 < size)
            bits |= (juce::uint32) bytes[i + 2] << 16;

        const auto groups = std::min ((size_t) 4, characters - (i / 3) * 4);

        for (size_t g = 0; g < groups; ++g)
            *out++ = alphabet[(bits >> (6 * g)) & 63];
    }

    *out = 0;
    return text;
}

bool blockFromBase64 (const juce::String& text, juce::MemoryBlock& result)
{
    const auto* start = text.toRawUTF8();
    const auto* dot = std::strchr (start, '.');

    if (dot == nullptr || dot == start)
        return false;

    for (const auto* p = start; p < dot; ++p)
        if (*p < '0' || *p > '9')
            return false;

    const auto* characters = dot + 1;
    const auto length = std::strlen (characters);
    const auto capacity = (juce::uint64) length * 6 / 8;
    juce::uint64 count = 0;

    // Stops once the count passes the capacity, so a long run of digits can't overflow it.
    for (const auto* p = start; p < dot && count <= capacity; ++p)
        count = count * 10 + (juce::uint64) (*p - '0');

    // Zeroed, because skipped characters count towards the capacity too and may leave bytes at the
    // end unfilled.
    juce::MemoryBlock decoded ((size_t) std::min (count, capacity), true);
    auto* out = static_cast<juce::uint8*> (decoded.getData());
    const auto size = decoded.getSize();
    const auto& table = decodingTable();
    juce::uint32 bits = 0;
    int held = 0;
    size_t written = 0;

    for (size_t i = 0; i < length && written < size; ++i)
    {
        const auto value = table[(size_t) (juce::uint8) characters[i]];

        if (value < 0)
            continue;

        bits |= (juce::uint32) value << held;
        held += 6;

        if (held >= 8)
        {
            // Two characters bring 12 bits: one byte goes out and 4 bits stay for the next.
            out[written++] = (juce::uint8) (bits & 0xff);
            bits >>= 8;
            held -= 8;
        }
    }

    // JUCE fills the last byte from what bits there are.
    if (held > 0 && written < size)
        out[written] = (juce::uint8) (bits & 0xff);

    result = std::move (decoded);
    return true;
}
