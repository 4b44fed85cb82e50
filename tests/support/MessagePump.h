#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own one-message step of its dispatch loop; the public loop that runs for a while needs modal loops,
    // which the plug-in is built without.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** How long a test waits for something that must happen: far beyond any machine's delay, so that only a fault
    reaches it. */
constexpr int patientWaitMs = 30000;

/** Delivers the message thread's pending messages, timers and async updates for a while. What waits already is
    delivered however late the thread gets to run: a busy machine can hold it past the end before its first look. */
inline void pumpMessages (int milliseconds = 60)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Delivers the message thread's messages until done() or the time is over; whether it is done. A condition is
    looked at after every message, so nothing that comes after it has been delivered yet. */
template <typename Done>
bool pumpMessagesUntil (Done&& done, int timeoutMs = patientWaitMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}
