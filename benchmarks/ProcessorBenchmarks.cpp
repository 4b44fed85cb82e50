/*
 * Times one audio block, and one pass of the timer that sends on the direct route, with a
 * do-nothing JUCE instrument as the floor. Each benchmark brings JUCE up first and then builds its
 * processor outside the timed loop. The fake device list handed to the Sorvane processor decides
 * the route its changes take. The two cases with changes set 24 parameters per iteration while the
 * clock is paused, so that the setting itself stays out of the figure.
 */
#include "SorvaneProcessor.h"
#include "host/EmptyInstrument.h"

#include <benchmark/benchmark.h>

namespace
{
    /** No MIDI devices: the benchmarks measure the host route. */
    class NoMidiDevices final : public MidiDevices
    {
    public:
        juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
        juce::Array<juce::MidiDeviceInfo> getOutputs() override { return {}; }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return {}; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return {}; }
    };

    /** A present synth on a USB port whose output takes each message and drops it: the direct route. */
    class DirectUsbDevices final : public MidiDevices
    {
    public:
        juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
        juce::Array<juce::MidiDeviceInfo> getOutputs() override
        {
            return { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2") };
        }

        // Hands the caller a fresh port whatever identifier it asks for, so opening can't fail
        // here.
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
        {
            struct Output final : public MidiOutputPort
            {
                void sendMessageNow (const juce::MidiMessage& m) override { benchmark::DoNotOptimize (m); }
                juce::String getName() const override { return "MicroMonsta 2"; }
            };

            return std::make_unique<Output>();
        }

        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return {}; }
    };

    // Moves 24 neighbouring entries of the parameter table, from "vde" on. Values stay within 1 to
    // 40 and differ from the round before: the first entry gets 2 in round 1, 40 in round 39 and 1
    // in round 40.
    void changeTwentyFour (SorvaneProcessor& processor, int round)
    {
        for (int i = 0; i < 24; ++i)
            processor.setParam (0, findParam ("vde") + i, (round + i) % 40 + 1);
    }

    struct Juce
    {
        juce::ScopedJuceInitialiser_GUI initialiser;
    };

    Juce& juceRuntime()
    {
        // Built on the first call and kept until the process exits, so JUCE isn't shut down and
        // started again between benchmarks.
        static Juce runtime;
        return runtime;
    }

    template <typename Processor>
    void runIdleBlocks (benchmark::State& state, Processor& processor)
    {
        juce::AudioBuffer<float> audio (2, 64);
        juce::MidiBuffer midi;
        // Reserved up front, and clear() keeps the storage, so that adding events within this size
        // allocates nothing in the timed loop.
        midi.ensureSize (4096);

        for (auto _ : state)
        {
            // The buffer is both input and output: without this, one block's events would be the
            // next one's input.
            midi.clear();
            processor.processBlock (audio, midi);
            benchmark::DoNotOptimize (midi.getNumEvents());
        }
    }
} // namespace

static void EmptyJuceInstrumentIdleBlock (benchmark::State& state)
{
    juceRuntime();
    EmptyInstrument processor;
    runIdleBlocks (state, processor);
}
BENCHMARK (EmptyJuceInstrumentIdleBlock);

static void ProcessBlockIdle (benchmark::State& state)
{
    juceRuntime();
    SorvaneProcessor processor (std::make_unique<NoMidiDevices>());
    runIdleBlocks (state, processor);
}
BENCHMARK (ProcessBlockIdle);

static void ProcessBlockWith24Changes (benchmark::State& state)
{
    juceRuntime();
    SorvaneProcessor processor (std::make_unique<NoMidiDevices>());
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    int round = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        changeTwentyFour (processor, ++round);
        midi.clear();
        state.ResumeTiming();

        processor.processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
}
BENCHMARK (ProcessBlockWith24Changes);

// The 3 ms timer's pass on the direct route. The processor's own timer is stopped so that only the benchmark runs
// the pass; the timer is a private base, which a C-style cast still reaches.
static void DirectRouteNrpnPassWith24Changes (benchmark::State& state)
{
    juceRuntime();
    SorvaneProcessor processor (std::make_unique<DirectUsbDevices>());
    auto& timer = (juce::HighResolutionTimer&) processor;
    timer.stopTimer();

    // Read straight after construction, so the constructor must have opened the output by then.
    // After SkipWithError the loop below runs no iterations.
    if (processor.midiRoute.load() != 1)
        state.SkipWithError ("the USB output did not open");

    int round = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        changeTwentyFour (processor, ++round);
        state.ResumeTiming();

        timer.hiResTimerCallback();
    }
}
BENCHMARK (DirectRouteNrpnPassWith24Changes);
