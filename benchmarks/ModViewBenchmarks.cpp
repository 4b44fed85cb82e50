#include "BenchmarkRoutes.h"
#include "IdleCpu.h"
#include "MessagePump.h"
#include "ModMatrix.h"
#include "ProcessorRig.h"
#include "SorvaneEditor.h"
#include "mmod/RingOverlay.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::Component* findRingOverlay (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (dynamic_cast<mmod::RingOverlay*> (child) != nullptr)
                return child;

            if (auto* found = findRingOverlay (*child))
                return found;
        }

        return nullptr;
    }

    /** Up to six routes of part A, two of them to one knob. */
    void addRoutes (SorvaneProcessor& processor, int count)
    {
        for (size_t slot = 0; slot < (size_t) juce::jmin (count, (int) benchmarkRoutes.size()); ++slot)
        {
            const auto& params = modSlotParams()[slot];
            processor.setParam (0, params.destination, benchmarkRoutes[slot].destination);
            processor.setParam (0, params.amount, benchmarkRoutes[slot].amount + 128);
            processor.setParam (0, params.source, benchmarkRoutes[slot].source);
        }
    }

    /** Repaints the whole overlay every 40 ms, as an overlay that redraws on every tick would. */
    struct FullRepaints final : juce::Timer
    {
        explicit FullRepaints (juce::Component& c) : overlay (c) { startTimer (40); }
        void timerCallback() override { overlay.repaint(); }
        juce::Component& overlay;
    };
} // namespace

// The open editor on the desktop, left alone for a few seconds: the process's CPU in percent of one core. First
// argument: the number of routes with their rings (0 or 6). Second: 0 for the rings as built, repainted only
// where they change; 1 for the whole transparent overlay (and so the page below it) repainted every 40 ms.
static void ModViewIdleCpu (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto onDesktop = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    quietenXErrors();
    ProcessorRig rig;
    addRoutes (rig.processor, (int) state.range (0));

    double share = 0;

    for (auto _ : state)
    {
        SorvaneEditor editor (rig.processor);
        auto* overlay = findRingOverlay (editor);

        if (onDesktop)
        {
            editor.addToDesktop (0);
            editor.setVisible (true);
        }

        std::unique_ptr<FullRepaints> fullRepaints;

        if (state.range (1) == 1 && overlay != nullptr)
            fullRepaints = std::make_unique<FullRepaints> (*overlay);

        pumpMessages (500); // the first paints
        share = idleCpuShares (4000).process;
    }

    state.counters["cpu_percent"] = share * 100.0;
    state.counters["on_desktop"] = onDesktop ? 1 : 0;
}
BENCHMARK (ModViewIdleCpu)->Args ({ 0, 0 })->Args ({ 6, 0 })->Args ({ 6, 1 })->Unit (benchmark::kSecond)->Iterations (1);

// What the overlay's 40 ms tick computes to find out whether anything changed: the rings of six routes on the
// editor's own knobs. Divide by 40 ms for its share of one core.
static void RingOverlayCollectSixRoutes (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorRig rig;
    addRoutes (rig.processor, 6);

    SorvaneEditor editor (rig.processor);
    auto* overlay = dynamic_cast<mmod::RingOverlay*> (findRingOverlay (editor));

    for (auto _ : state)
        benchmark::DoNotOptimize (overlay->collectRings());
}
BENCHMARK (RingOverlayCollectSixRoutes)->Unit (benchmark::kMicrosecond);
