#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own one-message step of its dispatch loop; the public loop that runs for a while needs modal loops,
    // which the plug-in is built without.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers the message thread's pending messages, timers and async updates for a while. */
inline void pumpMessages (int milliseconds = 60)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
