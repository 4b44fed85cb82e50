/*
 * Measures CPU use as the CPU time spent over a stretch divided by the wall time it took, so 0.15
 * s of CPU in 3 s gives 0.05.
 */
#include "IdleCpu.h"
#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

namespace
{
    double cpuSeconds (clockid_t clock)
    {
        timespec t {};
        clock_gettime (clock, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }
} // namespace

CpuShares idleCpuShares (int milliseconds)
{
    const auto processStart = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
    // This clock counts the calling thread alone, so the call must come from the message thread.
    const auto threadStart = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();

    auto wakeUps = 0;

    while (juce::Time::getMillisecondCounterHiRes() - wallStart < milliseconds)
    {
        juce::dispatchNextMessageOnSystemQueue (false);
        ++wakeUps;
    }

    // The loop checks its deadline only between messages and can overrun, so the shares divide by
    // the time really elapsed, not by the milliseconds asked for.
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    return { (cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - processStart) / wall,
             (cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - threadStart) / wall,
             wakeUps / wall };
}

void quietenXErrors()
{
    juce::Desktop::getInstance().getDisplays();
#if JUCE_LINUX
    XSetErrorHandler ([] (Display*, XErrorEvent*)
                      {
                          return 0;
                      });
#endif
}
