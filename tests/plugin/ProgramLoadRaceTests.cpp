#include "ProcessorRig.h"

#include <thread>

namespace
{
    /** Every value moved away from INIT's, so that a load changes the whole part. */
    Program everyValueMoved()
    {
        Program program;
        program.name = "Moved";

        for (int index = 0; index < numParams; ++index)
        {
            auto& def = paramDefs()[(size_t) index];
            auto& value = program.values[(size_t) index];
            value = value == def.rangeMax() ? def.rangeMin() : def.rangeMax();
        }

        return program;
    }

    /** The host's audio thread: blocks back to back until stopped, counting every message the plug-in emits. */
    struct AudioThread
    {
        explicit AudioThread (SorvaneProcessor& p)
            : thread ([this, &p]
                      {
                          juce::AudioBuffer<float> buffer (2, 64);

                          while (! stop.load())
                          {
                              juce::MidiBuffer midi;
                              p.processBlock (buffer, midi);
                              messages += midi.getNumEvents();
                              ++blocks;
                          }
                      })
        {
        }

        void join()
        {
            stop = true;
            thread.join();
        }

        std::atomic<bool> stop { false };
        std::atomic<int> messages { 0 }, blocks { 0 };
        std::thread thread;
    };
} // namespace

TEST (ProgramOperations, AProgramFromTheSynthIsNotEchoedByABlockRunningMeanwhile)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    const Program init, moved = everyValueMoved();

    AudioThread audio (p);

    // Each load rewrites all 176 values of a part while blocks run; a pass that saw one of them as a change
    // would send it back to the synth it came from.
    for (int load = 0; load < 400; ++load)
        p.loadProgram (load % 2, (load / 2) % 2 == 0 ? moved : init, true);

    while (audio.blocks.load() < 10)
        std::this_thread::yield();

    audio.join();
    EXPECT_EQ (audio.messages.load(), 0);
}

TEST (ProgramOperations, ALoadedProgramGoesOutWholeWhileBlocksRun)
{
    const auto moved = everyValueMoved();
    int expected = 0;

    {
        ProcessorRig serial;
        serial.processor.loadProgram (0, moved, false);

        for (auto block = serial.runBlock(); ! block.empty(); block = serial.runBlock())
            expected += (int) block.size();
    }

    ProcessorRig rig;
    AudioThread audio (rig.processor);

    // Values set while a pass is taking them must neither be lost nor sent twice.
    rig.processor.loadProgram (0, moved, false);

    for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) patientWaitMs;
         audio.messages.load() < expected && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (2);

    // Blocks enough for anything sent twice to come, counted rather than timed: a busy machine may run few.
    for (const auto enough = audio.blocks.load() + 100; audio.blocks.load() < enough;)
        juce::Thread::sleep (2);

    audio.join();
    EXPECT_EQ (audio.messages.load(), expected);
}
