#include "SorvaneProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A JUCE instrument that does nothing but clear its output: the floor an idle block is measured against. */
    class EmptyInstrument final : public juce::AudioProcessor
    {
    public:
        EmptyInstrument() : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

        const juce::String getName() const override                   { return "Empty"; }
        bool acceptsMidi() const override                             { return true; }
        bool producesMidi() const override                            { return true; }
        double getTailLengthSeconds() const override                  { return 0.0; }
        bool hasEditor() const override                               { return false; }
        juce::AudioProcessorEditor* createEditor() override           { return nullptr; }
        int getNumPrograms() override                                 { return 1; }
        int getCurrentProgram() override                              { return 0; }
        void setCurrentProgram (int) override                         {}
        const juce::String getProgramName (int) override              { return "Default"; }
        void changeProgramName (int, const juce::String&) override    {}
        void prepareToPlay (double, int) override                     {}
        void releaseResources() override                              {}
        void getStateInformation (juce::MemoryBlock&) override        {}
        void setStateInformation (const void*, int) override          {}

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            juce::ScopedNoDenormals noDenormals;
            buffer.clear();
        }
    };

    /** No MIDI devices: the benchmarks measure the host route. */
    class NoMidiDevices final : public MidiDevices
    {
    public:
        juce::Array<juce::MidiDeviceInfo> getInputs() override                                   { return {}; }
        juce::Array<juce::MidiDeviceInfo> getOutputs() override                                  { return {}; }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override                { return {}; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return {}; }
    };

    struct Juce
    {
        juce::ScopedJuceInitialiser_GUI initialiser;
    };

    Juce& juceRuntime()
    {
        static Juce runtime;
        return runtime;
    }

    template <typename Processor>
    void runIdleBlocks (benchmark::State& state, Processor& processor)
    {
        juce::AudioBuffer<float> audio (2, 64);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        for (auto _ : state)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            benchmark::DoNotOptimize (midi.getNumEvents());
        }
    }
}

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
        ++round;
        for (int i = 0; i < 24; ++i)
            processor.setParam (0, findParam ("vde") + i, (round + i) % 40 + 1);
        midi.clear();
        state.ResumeTiming();

        processor.processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
}
BENCHMARK (ProcessBlockWith24Changes);
