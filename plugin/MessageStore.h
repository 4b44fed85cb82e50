#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

/**
    Whole MIDI messages kept back to back in storage reserved up front, so that appending and draining never
    allocate: the audio thread can use it. Bounded: a message that doesn't fit is refused. Not thread-safe on its
    own: its owner guards it with a lock.
*/
class MessageStore
{
public:
    MessageStore (int maxMessages, int largestMessage)
        : bytes ((size_t) maxMessages * (sizeof (juce::uint32) + (size_t) largestMessage))
    {
    }

    bool append (const juce::uint8* data, int size) noexcept
    {
        const auto needed = sizeof (juce::uint32) + (size_t) size;

        if (size <= 0 || used + needed > bytes.size())
            return false;

        const auto length = (juce::uint32) size;
        std::memcpy (bytes.data() + used, &length, sizeof (length));
        std::memcpy (bytes.data() + used + sizeof (length), data, (size_t) size);
        used += needed;
        ++count;
        return true;
    }

    /** Calls fn (const juce::uint8* data, int size) for every message, oldest first. */
    template <typename Fn>
    void forEach (Fn&& fn) const
    {
        for (size_t offset = 0; offset < used;)
        {
            juce::uint32 length = 0;
            std::memcpy (&length, bytes.data() + offset, sizeof (length));
            offset += sizeof (length);
            fn (bytes.data() + offset, (int) length);
            offset += length;
        }
    }

    void clear() noexcept           { used = 0; count = 0; }
    bool isEmpty() const noexcept   { return count == 0; }
    int size() const noexcept       { return count; }

private:
    std::vector<juce::uint8> bytes;
    size_t used = 0;
    int count = 0;
};
