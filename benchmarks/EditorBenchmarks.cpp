#include "EditorSizeRule.h"
#include "IdleCpu.h"
#include "MessagePump.h"
#include "ProcessorRig.h"
#include "SorvaneEditor.h"

#include <benchmark/benchmark.h>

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
    quietenXErrors();
    ProcessorRig rig;
    CpuShares withEditor, without;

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

    state.counters["process_percent_open"] = withEditor.process * 100.0;
    state.counters["process_percent_closed"] = without.process * 100.0;
    state.counters["message_thread_percent_open"] = withEditor.messageThread * 100.0;
    state.counters["message_thread_percent_closed"] = without.messageThread * 100.0;
    state.counters["on_desktop"] = onDesktop ? 1 : 0;
}
BENCHMARK (EditorIdleCpu)->Unit (benchmark::kSecond)->Iterations (1);
