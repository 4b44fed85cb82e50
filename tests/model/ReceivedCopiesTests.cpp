/*
 * Checks which dumps ReceivedCopies takes for new sends when several instances hand in the same
 * bytes. Each case is a list of steps played in order against one fresh object, whose clock is a
 * variable that the loop sets before each call, so no step has to wait.
 */
#include "ReceivedCopies.h"

#include <gtest/gtest.h>

// In the interleaved case, B's dump at 1 ms is its copy of A's first send. Its dump at 2 ms is
// therefore a second send, and A's at 3 ms is the copy of that one.
TEST (ReceivedCopies, EachSendIsNewOnceHoweverManyInstancesHandItIn)
{
    struct Step
    {
        char instance; // 'A', 'B' or 'C'
        juce::uint8 dump; // equal values: equal bytes
        juce::uint32 at; // ms
        bool isNew;
    };

    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };

    constexpr auto keep = ReceivedCopies::keepMs;
    // 256 ms before the 32-bit counter returns to 0, so a step at 0x100 comes 512 ms later
    // although its number is smaller.
    constexpr auto nearWrap = 0xffffff00u;

    const Case cases[] {
        { "one instance: equal dumps are sends of their own", { { 'A', 1, 0, true }, { 'A', 1, 1, true }, { 'A', 1, 2, true } } },
        { "two instances, one send", { { 'A', 1, 0, true }, { 'B', 1, 5, false } } },
        { "different bytes are different sends", { { 'A', 1, 0, true }, { 'B', 2, 1, true }, { 'B', 1, 2, false }, { 'A', 2, 3, false } } },
        { "five equal sends, all of one instance's first",
          { { 'B', 1, 0, true }, { 'B', 1, 1, true }, { 'B', 1, 2, true }, { 'B', 1, 3, true }, { 'B', 1, 4, true }, { 'A', 1, 5, false }, { 'A', 1, 6, false }, { 'A', 1, 7, false }, { 'A', 1, 8, false }, { 'A', 1, 9, false } } },
        { "equal sends, interleaved", { { 'A', 1, 0, true }, { 'B', 1, 1, false }, { 'B', 1, 2, true }, { 'A', 1, 3, false } } },
        { "three instances: the third's copies are copies too",
          { { 'A', 1, 0, true }, { 'A', 1, 1, true }, { 'B', 1, 2, false }, { 'C', 1, 3, false }, { 'B', 1, 4, false }, { 'C', 1, 5, false }, { 'C', 1, 6, true }, { 'A', 1, 7, false } } },
        { "kept for keepMs from the first copy", { { 'A', 1, 0, true }, { 'B', 1, keep, false } } },
        { "then forgotten", { { 'A', 1, 0, true }, { 'B', 1, keep + 1, true }, { 'A', 1, keep + 2, false } } },
        { "an old send forgotten leaves the newer", { { 'A', 1, 0, true }, { 'A', 1, keep, true }, { 'B', 1, keep + 1, false }, { 'B', 1, keep + 2, true } } },
        { "across the counter wrapping", { { 'A', 1, nearWrap, true }, { 'B', 1, 0x100, false }, { 'C', 1, nearWrap + keep + 1, true } } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::uint32 now = 0;
        // Reads now by reference, so what a step assigns is the time its handIn sees.
        ReceivedCopies copies ([&now]
                               {
                                   return now;
                               });
        // An element's address stands for an instance. The array outlives the steps of a case, so
        // 'B' is the same instance throughout.
        const char instances[] { 'A', 'B', 'C' };

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& step = c.steps[i];
            now = step.at;

            // A program's size, all but one byte the same for every dump.
            std::vector<juce::uint8> bytes (216, 0x55);
            bytes[100] = step.dump;

            EXPECT_EQ (copies.handIn (&instances[step.instance - 'A'], bytes.data(), bytes.size()), step.isNew) << "step " << i;
        }
    }
}
