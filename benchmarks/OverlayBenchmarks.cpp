#include "EditorSizeRule.h"
#include "FakeMidiDevices.h"
#include "IdleCpu.h"
#include "MessagePump.h"
#include "SorvaneEditor.h"
#include "SorvaneProcessor.h"

#include <benchmark/benchmark.h>

// What an open editor costs while nobody touches it, with and without an overlay dimming it: the overlays must
// not make the idle editor dearer. Each iteration lets the editor's message thread run for one second in a real
// window (a virtual display on a headless machine); the counter is the share of one core it used.
namespace
{
    enum class Overlay
    {
        none,
        setup,
        clip,
        about
    };

    void idleEditor (benchmark::State& state, Overlay overlay)
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        {
            state.SkipWithError ("needs a display: run under xvfb-run");
            return;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        quietenXErrors();

        // The size rule asks the primary display, which a virtual display may lack.
        EditorSizeRule::setUserAreaHeightSource ([]
                                                 {
                                                     return std::optional<int> (2000);
                                                 });

        SorvaneProcessor processor (std::make_unique<FakeMidiDevices> (std::make_shared<FakeMidiDevices::State>()));

        {
            SorvaneEditor editor (processor);
            editor.addToDesktop (0);
            editor.setVisible (true);

            switch (overlay)
            {
                case Overlay::none:
                    break;
                case Overlay::setup:
                    editor.onSetupClicked();
                    break;
                case Overlay::clip:
                    editor.openClipDialog ("osc", 1);
                    break;
                case Overlay::about:
                    editor.onAboutClicked();
                    break;
            }

            pumpMessages (500); // the first paint of everything

            double busy = 0.0;

            for (auto _ : state)
                busy += idleCpuShares (1000).messageThread;

            state.counters["core %"] = benchmark::Counter (100.0 * busy / (double) state.iterations());
        }

        EditorSizeRule::setUserAreaHeightSource ({});
    }
} // namespace

BENCHMARK_CAPTURE (idleEditor, NoOverlay, Overlay::none)->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (idleEditor, Setup, Overlay::setup)->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (idleEditor, Clipboard, Overlay::clip)->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (idleEditor, About, Overlay::about)->Iterations (5)->Unit (benchmark::kMillisecond);
