#include "HostTest.h"
#include "MessagePump.h"

#include <atomic>
#include <thread>

namespace
{
    /** A program dump from the synth for part A, its data bytes a pattern of their own for each seed. */
    std::vector<juce::uint8> dumpFromSynth (int seed)
    {
        std::vector<juce::uint8> message (216, 0);
        const juce::uint8 header[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x01, 0x30 };
        std::copy (std::begin (header), std::end (header), message.begin());

        for (size_t i = 8; i < message.size() - 1; ++i)
            message[i] = (juce::uint8) ((i * 7 + (size_t) seed * 31) & 0x7f);

        message[51] = (juce::uint8) (seed % 2); // the cutoff's high byte: every dump moves the cutoff
        message.back() = 0xf7;
        return message;
    }
} // namespace

// A DAW runs blocks on its audio thread while the message thread applies a dump the synth sent: nothing of that
// program may go back to the synth, however the two threads interleave.
TEST_F (HostTest, AReceivedProgramIsNotEchoedWhileBlocksRun)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (host->plugin().createEditorIfNeeded());
    ASSERT_NE (editor, nullptr) << "with the editor open a dump goes into the current part";

    auto* cutoff = host->findParameter ("A Filter frequency");
    ASSERT_NE (cutoff, nullptr);

    for (int run = 0; run < 12; ++run)
    {
        SCOPED_TRACE (run);
        const auto dump = dumpFromSynth (run);
        const auto before = cutoff->getValue();
        std::atomic<bool> stop { false };
        std::atomic<int> controllers { 0 }, blocks { 0 };

        std::thread audio ([&]
                           {
                               juce::MidiBuffer in;
                               in.addEvent (dump.data(), (int) dump.size(), 0);

                               for (bool first = true; ! stop.load(); first = false, ++blocks)
                                   for (const auto event : host->runBlock (first ? in : juce::MidiBuffer(), 64))
                                       if (event.getMessage().isController())
                                           ++controllers;
                           });

        pumpMessagesUntil ([&]
                           {
                               return cutoff->getValue() != before;
                           });

        // Blocks after the load, where an echo would go out: counted, since a busy machine may run few in a while.
        const auto loadedAt = blocks.load();
        pumpMessagesUntil ([&]
                           {
                               return blocks.load() >= loadedAt + 20;
                           });
        stop = true;
        audio.join();

        EXPECT_NE (cutoff->getValue(), before) << "the dump was loaded";
        EXPECT_EQ (controllers.load(), 0);
    }
}
