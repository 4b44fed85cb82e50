#pragma once

#include <juce_core/juce_core.h>

#include <array>

/**
    Short channel messages handed from the audio thread to the USB side without a lock, in order. One thread
    pushes and one thread pops. When it is full the newest message is refused, so the ones already waiting keep
    their order.
*/
class ChannelMessageFifo
{
public:
    struct Message
    {
        std::array<juce::uint8, 3> bytes {};
        int size = 0;
    };

    bool push (const juce::uint8* data, int size) noexcept
    {
        if (size <= 0 || size > 3)
            return false;

        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        auto& slot = messages[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        std::copy (data, data + size, slot.bytes.begin());
        slot.size = size;
        return true;
    }

    bool hasWaiting() const noexcept    { return fifo.getNumReady() > 0; }

    /** Calls fn (const Message&) for every waiting message, oldest first, and removes them. */
    template <typename Fn>
    void popAll (Fn&& fn)
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index) { fn (messages[(size_t) index]); });
    }

private:
    static constexpr int capacity = 1024;
    juce::AbstractFifo fifo { capacity };
    std::array<Message, capacity> messages;
};
