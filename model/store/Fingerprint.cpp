/*
 * Hashes whole eight-byte words first, then the leftover bytes singly, so 19 bytes take two words
 * and three bytes; the swap makes both byte orders give one result.
 */
#include "Fingerprint.h"

#include <cstring>

juce::uint64 fingerprintOf (const void* data, size_t size, juce::uint64 start)
{
    constexpr juce::uint64 prime = 0x100000001b3ull;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    auto hash = start;
    size_t i = 0;

    for (; i + 8 <= size; i += 8)
    {
        juce::uint64 word;
        std::memcpy (&word, bytes + i, sizeof (word));
        hash = (hash ^ juce::ByteOrder::swapIfBigEndian (word)) * prime;
    }

    for (; i < size; ++i)
        hash = (hash ^ bytes[i]) * prime;

    return hash;
}
