#include "MessagePump.h"
#include "ProcessorRig.h"
#include "StatusTexts.h"

#include <thread>

// Dumps from the synth reach the message thread through a queue per receiving thread: none is skipped because
// another thread is busy, and those a flood doesn't leave room for are counted and reported.

namespace
{
    using Dump = std::vector<juce::uint8>;

    /** The dumps' cutoffs tell them apart, and each differs from the one before: host dumps count up from 0, USB
        dumps from 128. */
    int cutoffOf (bool viaUsb, int index) { return (viaUsb ? 128 : 0) + index % 120; }

    std::vector<Dump> dumps (bool viaUsb, int count)
    {
        std::vector<Dump> result;

        for (int i = 0; i < count; ++i)
        {
            Program program;
            program.values[(size_t) findParam ("cut")] = cutoffOf (viaUsb, i);
            const auto bytes = program.toSysEx (-1);
            result.emplace_back (bytes.begin(), bytes.end());
        }

        return result;
    }

    std::vector<int> cutoffs (bool viaUsb, int count)
    {
        std::vector<int> result;

        for (int i = 0; i < count; ++i)
            result.push_back (cutoffOf (viaUsb, i));

        return result;
    }

    /** A processor with its editor open and a USB input, so that every dump it handles loads into part A; it
        records the cutoff of each program loaded, in order. */
    struct ReceiveRig : public ProcessorRig,
                        private juce::AudioProcessorParameter::Listener
    {
        ReceiveRig()
            : ProcessorRig ({}, { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2-in") })
        {
            editor.reset (processor.createEditorIfNeeded());
            cutoff().addListener (this);
        }

        ~ReceiveRig() override { cutoff().removeListener (this); }

        juce::AudioProcessorParameter& cutoff() { return *processor.getParameters()[findParam ("cut")]; }

        void receiveThroughHost (const std::vector<Dump>& toSend, int perBlock)
        {
            for (size_t first = 0; first < toSend.size(); first += (size_t) perBlock)
            {
                juce::MidiBuffer in;

                for (auto i = first; i < std::min (toSend.size(), first + (size_t) perBlock); ++i)
                    in.addEvent (toSend[i].data(), (int) toSend[i].size(), 0);

                runBlock (in);
            }
        }

        /** Delivers the dumps from a thread of its own, as a MIDI input does, and waits until it is done. */
        void receiveThroughUsb (const std::vector<Dump>& toSend)
        {
            ASSERT_NE (devices->inputCallback, nullptr);

            std::thread input ([&]
                               {
                                   for (auto& dump : toSend)
                                       devices->inputCallback->handleIncomingMidiMessage (nullptr, juce::MidiMessage (dump.data(), (int) dump.size()));
                               });
            input.join();
        }

        /** Lets the message thread run until it has loaded count programs, or loads none for a long while, then a
            little longer for any more: a busy machine may take long over thousands of them, never over one. */
        void pumpUntilLoaded (size_t count)
        {
            for (auto seen = loaded.size(); seen < count; seen = loaded.size())
                if (! pumpMessagesUntil ([this, seen]
                                         {
                                             return loaded.size() > seen;
                                         }))
                    break;

            pumpMessages (30);
        }

        void parameterValueChanged (int, float) override
        {
            loaded.push_back (processor.getParam (0, findParam ("cut")));
            loadCount.store ((int) loaded.size());
        }

        void parameterGestureChanged (int, bool) override {}

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::vector<int> loaded; // message thread
        std::atomic<int> loadCount { 0 }; // any thread (atomic)
    };
} // namespace

TEST (ReceivedDumps, FloodKeepsWhatFitsInOrderAndSaysHowManyWereLost)
{
    constexpr auto size = SorvaneProcessor::dumpQueueSize;

    struct Case
    {
        const char* what;
        int viaHost, viaUsb;
    };

    const Case cases[] {
        { "host input, 12 too many", size + 12, 0 },
        { "USB input, one too many", 0, size + 1 },
        { "both at once, each over", size + 3, size + 2 },
        { "both, each just fits", size, size },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReceiveRig rig;
        pumpMessages (10);

        // The message thread is held up for the whole flood: nothing is pumped until it is over.
        rig.receiveThroughHost (dumps (false, c.viaHost), 8);
        rig.receiveThroughUsb (dumps (true, c.viaUsb));

        // Each queue keeps its own order; the host's dumps are handled before the USB input's.
        auto expected = cutoffs (false, std::min (c.viaHost, size));
        const auto fromUsb = cutoffs (true, std::min (c.viaUsb, size));
        expected.insert (expected.end(), fromUsb.begin(), fromUsb.end());

        rig.pumpUntilLoaded (expected.size());
        EXPECT_EQ (rig.loaded, expected);

        const auto lost = std::max (0, c.viaHost - size) + std::max (0, c.viaUsb - size);

        if (lost > 0)
            EXPECT_EQ (rig.processor.getStatusText(), StatusTexts::programsLost (lost));
        else
            EXPECT_EQ (rig.processor.getStatusText(), StatusTexts::receivedInPart ("A"));

        // Told once: the next dump reports only itself.
        rig.receiveThroughUsb (dumps (true, 1));
        rig.pumpUntilLoaded (expected.size() + 1);
        EXPECT_EQ (rig.processor.getStatusText(), StatusTexts::receivedInPart ("A"));
    }
}

// The audio thread hands over a dump every block or so while the message thread takes the earlier ones out, so that
// some of them come while it is doing so; never more than half a queue ahead: not one may be missing.
TEST (ReceivedDumps, AudioThreadSkipsNoneWhileTheMessageThreadDrains)
{
    constexpr int total = 10000;
    constexpr int aheadAtMost = SorvaneProcessor::dumpQueueSize / 2;
    const auto toSend = dumps (false, total);

    ReceiveRig rig;
    pumpMessages (10);
    std::atomic<bool> stop { false };

    std::thread audio ([&]
                       {
                           for (int i = 0; i < total && ! stop.load();)
                           {
                               if (i - rig.loadCount.load() < aheadAtMost)
                               {
                                   juce::MidiBuffer in;
                                   in.addEvent (toSend[(size_t) i].data(), (int) toSend[(size_t) i].size(), 0);
                                   rig.runBlock (in);
                                   ++i;
                               }

                               std::this_thread::sleep_for (std::chrono::microseconds (50));
                           }
                       });

    rig.pumpUntilLoaded (total);
    stop = true;
    audio.join();

    EXPECT_EQ (rig.loaded, cutoffs (false, total));
    EXPECT_EQ (rig.processor.getStatusText(), StatusTexts::receivedInPart ("A"));
}
