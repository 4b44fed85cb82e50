#pragma once

#include "ProgramSysEx.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <vector>

/**
    Program dumps handed from one receiving thread to the message thread without a lock, in the order they came.
    One thread pushes and one thread pops, and neither ever waits for the other. The slots are reserved up front,
    so pushing never allocates: the audio thread may do it. A dump that finds every slot taken is refused and
    counted, so the message thread can say how many were lost.
*/
class DumpQueue
{
public:
    /** Holds capacity dumps of up to programSysExSize bytes. */
    explicit DumpQueue (int capacity)
        : fifo (capacity + 1), // the fifo keeps one slot free to tell full from empty
          slots ((size_t) capacity + 1)
    {
    }

    /** Producer thread. False, and counted as lost, when the queue is full. */
    bool push (const juce::uint8* data, int size) noexcept
    {
        if (size <= 0 || size > programSysExSize)
            return false;

        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
        {
            lost.fetch_add (1);
            return false;
        }

        auto& slot = slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        std::copy (data, data + size, slot.bytes.begin());
        slot.size = size;
        return true;
    }

    /** Consumer thread. Calls fn (const juce::uint8* data, int size) for every waiting dump, oldest first; their
        slots are free again once it returns. */
    template <typename Fn>
    void popAll (Fn&& fn)
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index)
                       {
                           const auto& slot = slots[(size_t) index];
                           fn (slot.bytes.data(), slot.size);
                       });
    }

    /** Consumer thread. How many dumps were refused since the last call. */
    int takeLost() noexcept { return lost.exchange (0); }

private:
    struct Slot
    {
        std::array<juce::uint8, programSysExSize> bytes {};
        int size = 0;
    };

    juce::AbstractFifo fifo;
    std::vector<Slot> slots; // sized once, never resized
    std::atomic<int> lost { 0 }; // any thread (atomic)
};
