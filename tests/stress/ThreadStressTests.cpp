#include "LibraryChanges.h"
#include "MessagePump.h"
#include "RandomPatch.h"
#include "SorvaneProcessor.h"
#include "StressMidiDevices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

// Every thread of the processor at once: the host's audio callback with dumps and channel messages in its input,
// the 3 ms timer (it runs by itself), the USB input thread delivering dumps, a host thread saving the state, and
// the message thread doing what the editor and the host do. Run under ThreadSanitizer (scripts/tsan.sh), a race
// fails the run; without it the test still checks that nothing wedges and every path was taken.

namespace
{
    int stressSeconds()
    {
        const auto* text = std::getenv ("SORVANE_STRESS_SECONDS");
        return text != nullptr ? juce::jmax (1, std::atoi (text)) : 3;
    }

    juce::MidiMessage dump (const Program& program, bool legacy)
    {
        if (legacy)
        {
            const auto bytes = program.toLegacySysEx (-1);
            return { bytes.data(), (int) bytes.size() };
        }

        const auto bytes = program.toSysEx (-1);
        return { bytes.data(), (int) bytes.size() };
    }

    std::vector<Program> somePrograms()
    {
        juce::Random random (3);
        std::vector<Program> programs { Program() };

        for (int i = 0; i < 4; ++i)
            programs.push_back (randomizeProgram (programs.back(), 0.7f, random));

        return programs;
    }

    juce::MemoryBlock stateOf (SorvaneProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    /** Plays the host's audio callback: blocks of every size from 0 samples up, with dumps, notes and
        controllers in the input. */
    struct AudioThread
    {
        AudioThread (SorvaneProcessor& p, const std::vector<Program>& programs)
        {
            for (auto& program : programs)
            {
                dumps.push_back (dump (program, false));
                dumps.push_back (dump (program, true));
            }

            thread = std::thread ([this, &p]
                                  {
                                      run (p);
                                  });
        }

        ~AudioThread() { stop(); }

        void stop()
        {
            running = false;

            if (thread.joinable())
                thread.join();
        }

        void run (SorvaneProcessor& p)
        {
            constexpr int sizes[] { 0, 1, 32, 64, 0, 128, 256, 512, 17 };
            juce::AudioBuffer<float> audio (2, 512);
            juce::MidiBuffer midi;

            for (size_t block = 0; running; ++block)
            {
                const auto samples = sizes[block % std::size (sizes)];
                juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, samples);

                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1 + (int) (block % 16), 60, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (2, 74, (int) (block % 128)), 0);

                if (block % 40 == 0)
                    midi.addEvent (dumps[(block / 40) % dumps.size()], 0);

                midi.addEvent (juce::MidiMessage::midiClock(), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

                p.processBlock (view, midi);
                outputEvents += midi.getNumEvents();
                ++blocks;

                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        }

        std::vector<juce::MidiMessage> dumps;
        std::atomic<bool> running { true };
        std::atomic<int> blocks { 0 }, outputEvents { 0 };
        std::thread thread;
    };

    /** A host that saves the plug-in's state from a thread of its own, as some do for their autosave. */
    struct HostSaveThread
    {
        explicit HostSaveThread (SorvaneProcessor& p)
            : thread ([this, &p]
                      {
                          while (running)
                          {
                              saves += stateOf (p).getSize() > 0 ? 1 : 0;
                              std::this_thread::sleep_for (std::chrono::milliseconds (5));
                          }
                      })
        {
        }

        ~HostSaveThread()
        {
            running = false;
            thread.join();
        }

        std::atomic<bool> running { true };
        std::atomic<int> saves { 0 };
        std::thread thread;
    };

    /** The test fills the shared library's banks, which are saved under HOME: never let that be the user's. It
        lies on a RAM disk where there is one: every program received into a bank writes the settings file, and
        on a busy disk those writes, not the threads, would set the pace. */
    struct ScratchHome
    {
        ScratchHome()
        {
            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScratchHome() { folder.deleteRecursively(); }

        static juce::File scratchRoot()
        {
            const juce::File ramDisk ("/dev/shm");
            return ramDisk.isDirectory() ? ramDisk : juce::File::getSpecialLocation (juce::File::tempDirectory);
        }

        const juce::File folder { scratchRoot().getNonexistentChildFile ("sorvane-stress", {}, false) };
    };

    struct ChangeCounter : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };
} // namespace

TEST (ThreadStress, EveryThreadAtOnceLeavesAWorkingProcessor)
{
    const ScratchHome home;
    const auto programs = somePrograms();

    auto devices = std::make_shared<StressMidiDevices::State>();
    const auto note = juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90);
    const auto foreignSysEx = juce::MidiMessage::createSysExMessage ("\x01\x02", 2);
    devices->inputTraffic = { dump (programs[1], false), foreignSysEx, dump (programs[2], true) };
    devices->inputTraffic.insert (devices->inputTraffic.begin() + 2, 9, note); // a dump every 20 ms or so
    devices->inputTraffic.insert (devices->inputTraffic.end(), 9, note);

    SorvaneProcessor p (std::make_unique<StressMidiDevices> (devices));
    ChangeCounter changes;
    p.changes.addChangeListener (&changes);
    std::vector<ProgramEntry> toSend;

    for (size_t i = 0; i < 3; ++i)
        toSend.push_back ({ programs[i].toSysEx (-1), false });

    p.library->change (LibraryChanges::clearBank (0));
    p.library->change (LibraryChanges::appendFromFile (0, toSend, {}));

    // A state that pushes both parts through the USB port, and one that sends them over the host route as
    // firmware-2 NRPN.
    p.forwardToUsb = true;
    const auto usbState = stateOf (p);
    p.pushOnLoad = true;
    p.firmwareVersion = 2;
    p.setUsbPorts ("none", "none");
    p.midiRoute = 0;
    const auto hostState = stateOf (p);
    p.setUsbPorts ({}, {});
    p.midiRoute = 1;

    {
        AudioThread audio (p, programs);
        HostSaveThread host (p);
        juce::Random random (11);
        constexpr int receiveBanks[] { -1, 1, 2 }; // bank 1 (index 0) is the one being sent

        // For the time asked, and on until every thread has done enough to have taken each of its paths, however
        // few turns a busy machine gives them in that time.
        const auto everyThreadRan = [&]
        {
            return audio.blocks.load() > 100 && audio.outputEvents.load() > 0 && host.saves.load() > 10
                   && devices->delivered.load() > 100 && devices->inputStarts.load() > 1 && devices->sentSysEx.load() > 0
                   && devices->sent.load() > devices->sentSysEx.load() && changes.count > 0;
        };
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) stressSeconds() * 1000;
        const auto latest = end + (juce::uint32) patientWaitMs;

        for (int step = 0; juce::Time::getMillisecondCounter() < (everyThreadRan() ? end : latest); ++step)
        {
            const auto part = random.nextInt (2);

            switch (step % 12)
            {
                case 0:
                    p.loadProgram (part, programs[(size_t) random.nextInt ((int) programs.size())], random.nextBool());
                    break;
                case 1:
                    p.randomizePart (part, random.nextFloat());
                    break;
                case 2:
                    p.setPartName (part, "Nm" + juce::String (step));
                    break;
                case 3:
                {
                    const auto& state = random.nextBool() ? usbState : hostState;
                    p.setStateInformation (state.getData(), (int) state.getSize());
                    break;
                }
                case 4:
                    p.sendBank (0);
                    break;
                case 5:
                    p.setFirmwareVersion (random.nextBool() ? 2 : 3);
                    break;
                case 6:
                    p.midiRoute = random.nextInt (2);
                    p.forwardToUsb = random.nextBool();
                    break;
                case 7:
                    p.setUsbPorts (random.nextBool() ? "none" : "", random.nextBool() ? "none" : "");
                    break;
                case 8:
                    p.requestProgram (part);
                    p.sendProgram (1 - part);
                    break;
                case 9:
                    p.currentPart = part;
                    p.baseChannel = random.nextInt (16);
                    break;
                case 10:
                    p.setLibrarianShown (true);
                    p.library->setReceiveBank (receiveBanks[random.nextInt (3)], &p);
                    break;
                default:
                    // Each program received into a bank saves the settings file: keep the page open briefly.
                    p.setLibrarianShown (false);

                    for (int i = 0; i < 24; ++i)
                        p.setParam (part, random.nextInt (numParams), random.nextInt (128));
                    break;
            }

            // Programs received into a bank pile up; its user would clear it now and then.
            for (int bank = 1; bank < 3; ++bank)
                if (p.library->banks[(size_t) bank].entries.size() > 20)
                    p.library->change (LibraryChanges::clearBank (bank));

            pumpMessages (2);
        }

        audio.stop();
        EXPECT_GT (audio.blocks.load(), 100);
        EXPECT_GT (audio.outputEvents.load(), 0);
        EXPECT_GT (host.saves.load(), 10);
    }

    EXPECT_GT (devices->delivered.load(), 100) << "the USB input thread never ran";
    EXPECT_GT (devices->inputStarts.load(), 1) << "the USB input was never reopened";
    EXPECT_GT (devices->sentSysEx.load(), 0);
    EXPECT_GT (devices->sent.load(), devices->sentSysEx.load()) << "nothing but SysEx reached the USB port";
    EXPECT_FALSE (devices->badMessage.load()) << "a broken message reached the USB port";
    EXPECT_GT (changes.count, 0);

    // The processor still works: a fetched dump lands in its part, and a change goes out as NRPN.
    p.setUsbPorts ("none", "none");
    p.midiRoute = 0;
    p.setFirmwareVersion (3);
    p.setLibrarianShown (false);
    pumpMessages (20);

    // Dumps the threads left waiting are handled first, and one of them would take the fetch: a dump that takes a
    // fetch of part B handles them all, whenever a busy machine runs the timer that wakes the message thread.
    juce::AudioBuffer<float> audio (2, 64);
    const auto handled = [&p, &audio] (const juce::MidiMessage& message, int fetchedPart)
    {
        juce::MidiBuffer in;
        in.addEvent (message, 0);
        p.pendingFetchPart = fetchedPart;
        p.processBlock (audio, in);
        return pumpMessagesUntil ([&p]
                                  {
                                      return p.pendingFetchPart.load() < 0;
                                  });
    };

    ASSERT_TRUE (handled (dump (programs[0], false), 1));

    auto last = programs[3];
    last.name = "LAST";
    ASSERT_TRUE (handled (dump (last, false), 0));
    EXPECT_EQ (p.getPartName (0), "LAST");

    // What the last changes left for the host route goes out, 24 values a block, and then nothing more.
    juce::MidiBuffer out;
    int blocks = 0;

    for (out.addEvent (juce::MidiMessage::midiClock(), 0); ! out.isEmpty() && blocks < 40; ++blocks)
    {
        out.clear();
        p.processBlock (audio, out);
    }

    EXPECT_TRUE (out.isEmpty()) << "the NRPN pass never ran dry";

    const auto detune = findParam ("vde");
    p.setParam (0, detune, p.getParam (0, detune) == 10 ? 11 : 10);
    p.processBlock (audio, out);
    EXPECT_EQ (out.getNumEvents(), 3) << "one NRPN value";

    p.changes.removeChangeListener (&changes);
}
