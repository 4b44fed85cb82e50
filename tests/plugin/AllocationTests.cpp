#include "ProcessorRig.h"
#include "Program.h"

#include <cstdlib>
#include <new>

// Counts heap allocations made by the thread that asked for counting, so the audio callback can be held to
// "never allocates" while other threads (timers, the message loop) go about their business.
namespace
{
    thread_local bool counting = false;
    thread_local int allocations = 0;

    struct CountAllocations
    {
        CountAllocations()  { allocations = 0; counting = true; }
        ~CountAllocations() { counting = false; }
        int count() const   { return allocations; }
    };
}

void* operator new (std::size_t size)
{
    if (counting)
        ++allocations;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void operator delete (void* p) noexcept                 { std::free (p); }
void operator delete (void* p, std::size_t) noexcept    { std::free (p); }

TEST (AudioCallback, NeverAllocatesWithDumpsAndChangesInFlight)
{
    ProcessorRig rig;
    auto& p = rig.processor;

    auto dump = Program().toSysEx (-1);
    juce::MidiBuffer in;
    in.addEvent (dump.data(), (int) dump.size(), 0);
    in.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1);

    juce::MidiBuffer midi;
    midi.ensureSize (8192);    // hosts hand the plug-in a buffer prepared this way

    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 24; ++i)
            p.setParam (round % 2, findParam ("vde") + i, round + 1);

        midi.clear();
        midi.addEvents (in, 0, -1, 0);

        const CountAllocations counter;
        p.processBlock (rig.audio, midi);
        EXPECT_EQ (counter.count(), 0) << "round " << round;
    }
}
