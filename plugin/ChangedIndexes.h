#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

/**
    The table indexes of one part whose host parameter was set since the NRPN pass last looked at them, so that the
    pass visits those and not the whole table.

    Any thread marks (the host's, the message thread, the audio thread); the pass takes. Lock-free and allocation-free:
    an index is one bit of an atomic word, and an index marked while the pass is taking its word is seen by the next
    pass at the latest.
*/
template <int numIndexes>
class ChangedIndexes
{
public:
    /** Called after the parameter's new value is stored, so a pass that takes the mark reads the new value. */
    void mark (int index) noexcept
    {
        words[(std::size_t) (index / bitsPerWord)].fetch_or (bitOf (index), std::memory_order_release);
        marks.fetch_add (1, std::memory_order_release);
    }

    /**
        How many marks there have been, which the pass doesn't take: a reader that finds the same count as before
        it last read the values would read them unchanged. Read before the values.
    */
    std::uint32_t markCount() const noexcept { return marks.load (std::memory_order_acquire); }

    void markAll() noexcept
    {
        for (int index = 0; index < numIndexes; ++index)
            mark (index);
    }

    /** A plain read of every word: an idle block pays for this and nothing more. */
    bool any() const noexcept
    {
        for (auto& word : words)
            if (word.load (std::memory_order_relaxed) != 0)
                return true;

        return false;
    }

    /**
        Takes the marks and calls visit (index) for each, in ascending order, until visit returns false. Marks that
        were not visited then stay marked for a later pass. False when visit stopped the walk.
    */
    template <typename Visit>
    bool take (Visit&& visit) noexcept
    {
        for (std::size_t w = 0; w < words.size(); ++w)
        {
            if (words[w].load (std::memory_order_relaxed) == 0)
                continue;

            auto bits = words[w].exchange (0, std::memory_order_acquire);

            while (bits != 0)
            {
                const auto index = (int) w * bitsPerWord + lowestBit (bits);
                bits &= bits - 1;

                if (! visit (index))
                {
                    if (bits != 0)
                        words[w].fetch_or (bits, std::memory_order_relaxed);

                    return false;
                }
            }
        }

        return true;
    }

private:
    static constexpr int bitsPerWord = 64;

    static std::uint64_t bitOf (int index) noexcept { return std::uint64_t { 1 } << (index % bitsPerWord); }
    static int lowestBit (std::uint64_t bits) noexcept { return __builtin_ctzll (bits); } // GCC and Clang, the only compilers we build with

    std::array<std::atomic<std::uint64_t>, (std::size_t) ((numIndexes + bitsPerWord - 1) / bitsPerWord)> words {}; // any thread (atomic)
    std::atomic<std::uint32_t> marks { 0 }; // any thread (atomic); wraps
};
