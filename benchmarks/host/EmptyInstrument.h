#pragma once

#include "BareEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/**
    A JUCE instrument that does nothing: as many integer parameters as Sorvane has, MIDI in and out, a silent stereo
    output, and a bare editor. The floor Sorvane is measured against: as a plug-in of its own for the host
    comparison and the idle open editor, and in process for the idle block.
*/
class EmptyInstrument final : public juce::AudioProcessor
{
public:
    static constexpr int numParameters = 352;

    EmptyInstrument()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        for (int index = 0; index < numParameters; ++index)
            addParameter (new juce::AudioParameterInt ({ "p" + juce::String (index), 1 }, "P " + juce::String (index), 0, 255, 0));
    }

    const juce::String getName() const override { return "Empty Instrument"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new BareEditor (*this); }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        juce::ScopedNoDenormals noDenormals;
        buffer.clear();
    }
    using juce::AudioProcessor::processBlock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmptyInstrument)
};
