#include "EditorSizeRule.h"
#include "MessagePump.h"
#include "ProcessorRig.h"
#include "SorvaneEditor.h"

#include <benchmark/benchmark.h>

#include <time.h>

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

namespace
{
#if JUCE_LINUX
    // A bare virtual display has no window manager; Xlib's default handler would end the run for the X errors
    // some of JUCE's window requests get there.
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }
#endif

    double cpuSeconds (clockid_t clock)
    {
        timespec t {};
        clock_gettime (clock, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    /** Shares of one core used by the whole process and by the message thread alone while the message thread
        idles for a while. It sleeps until the next message, as a host's loop does, rather than waking every
        millisecond to look. */
    std::pair<double, double> idleCpuShares (int milliseconds)
    {
        const auto processStart = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        const auto threadStart = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();

        while (juce::Time::getMillisecondCounterHiRes() - wallStart < milliseconds)
            juce::dispatchNextMessageOnSystemQueue (false);

        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        return { (cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - processStart) / wall, (cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - threadStart) / wall };
    }
} // namespace

// From the editor's constructor to the end of its first paint of the whole window.
static void EditorOpenToFirstPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorRig rig;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        SorvaneEditor editor (rig.processor);
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        benchmark::DoNotOptimize (image.getWidth());
    }
}
BENCHMARK (EditorOpenToFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);

// An open editor on the desktop that nothing changes, for a few seconds: its timers poll the processor and must
// find nothing to repaint. The counters give the process's CPU with the editor open and without it (the processor's
// own timers), and the message thread's share alone, in percent of one core.
static void EditorIdleCpu (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto onDesktop = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
#if JUCE_LINUX
    XSetErrorHandler (ignoreXError);
#endif
    ProcessorRig rig;
    std::pair<double, double> withEditor, without;

    for (auto _ : state)
    {
        without = idleCpuShares (3000);

        SorvaneEditor editor (rig.processor);

        if (onDesktop)
        {
            editor.addToDesktop (0);
            editor.setVisible (true);
        }

        pumpMessages (500); // the first paints
        withEditor = idleCpuShares (3000);
    }

    state.counters["process_percent_open"] = withEditor.first * 100.0;
    state.counters["process_percent_closed"] = without.first * 100.0;
    state.counters["message_thread_percent_open"] = withEditor.second * 100.0;
    state.counters["message_thread_percent_closed"] = without.second * 100.0;
    state.counters["on_desktop"] = onDesktop ? 1 : 0;
}
BENCHMARK (EditorIdleCpu)->Unit (benchmark::kSecond)->Iterations (1);
