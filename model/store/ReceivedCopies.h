#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>
#include <vector>

/**
    Tells apart the copies of one program the synth sent from programs it sent again. Every instance that gets the
    synth's output gets each dump, and the host may route it to any number of them; the bank must take each program
    once, while a bank full of identical programs still arrives as that many equal dumps.

    So it keeps, for keepMs, each dump handed in, in order, with the instances that handed in a copy of it. A dump
    from an instance is a copy of the oldest equal one that instance hasn't handed in yet; only a dump that is no
    copy is new. Equal dumps from one instance are sends of their own, as a bank of INIT programs sends them.

    Message thread only.
*/
class ReceivedCopies
{
public:
    /** Milliseconds, counting up (they may wrap). */
    using Clock = std::function<juce::uint32()>;

    explicit ReceivedCopies (Clock clock = []
                             {
                                 return juce::Time::getMillisecondCounter();
                             });

    /** True when the dump is new: the bank takes it. False when another instance handed in this send already. */
    bool handIn (const void* instance, const juce::uint8* data, size_t size);

    /** Long enough for the same send to reach every instance, even through a host's busy message thread; short
        enough that the synth sending the same program again later is a new program. */
    static constexpr juce::uint32 keepMs = 2000;

private:
    struct Send
    {
        std::vector<juce::uint8> bytes;
        std::vector<const void*> handedInBy;
        juce::uint32 firstAt = 0;
    };

    void forgetOld (juce::uint32 now);

    Clock clock;
    std::deque<Send> recent; // oldest first
};
