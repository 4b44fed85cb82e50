#pragma once

#include "MessagePump.h"

#include <algorithm>

/** The longest the message thread was held by one step: each call timed, and the message loop run with each
    message it handles timed. */
struct LongestStep
{
    double ms = 0.0;

    static double now() { return juce::Time::getMillisecondCounterHiRes(); }

    template <typename Step>
    void time (Step&& step)
    {
        const auto start = now();
        step();
        ms = std::max (ms, now() - start);
    }

    /** Runs the message loop until done() or forMs is over; whether it is done. */
    template <typename Done>
    bool pumpUntil (Done&& done, int forMs)
    {
        const auto end = now() + forMs;

        while (! done() && now() < end)
        {
            bool dispatched = false;
            time ([&]
                  {
                      dispatched = juce::dispatchNextMessageOnSystemQueue (true);
                  });

            if (! dispatched)
                juce::Thread::sleep (1);
        }

        return done();
    }
};
