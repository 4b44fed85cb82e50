#include "SorvaneProcessor.h"

#include "PartParameters.h"

SorvaneProcessor::SorvaneProcessor()
    : juce::AudioProcessor (makeBuses())
{
    for (int part = 0; part < 2; ++part)
    {
        for (auto& sent : lastSentValues[(size_t) part])
            sent.store (0);

        nameNeedsSending[(size_t) part].store (false);

        auto& defs = paramDefs();

        for (int index = 0; index < numParams; ++index)
        {
            auto param = makePartParameter (part, defs[(size_t) index], partChanged[(size_t) part]);
            hostParams[(size_t) part][(size_t) index] = param.get();
            addParameter (param.release());
        }

        markPartSent (part);
    }

    juce::Timer::startTimer (500);
    juce::HighResolutionTimer::startTimer (3);
}

SorvaneProcessor::~SorvaneProcessor()
{
    juce::HighResolutionTimer::stopTimer();
    juce::Timer::stopTimer();
    cancelPendingUpdate();
}

juce::AudioProcessor::BusesProperties SorvaneProcessor::makeBuses()
{
    if (juce::PluginHostType::getPluginLoadedAs() == wrapperType_VST3)
        return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);

    return BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

//==============================================================================
juce::RangedAudioParameter& SorvaneProcessor::hostParam (int part, int index) const
{
    return *hostParams[(size_t) part][(size_t) index];
}

int SorvaneProcessor::getParam (int part, int index) const
{
    auto& param = hostParam (part, index);
    return juce::roundToInt (param.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, param.getValue())));
}

void SorvaneProcessor::setParam (int part, int index, int value)
{
    auto& param = hostParam (part, index);
    auto& def = paramDefs()[(size_t) index];

    param.beginChangeGesture();
    param.setValueNotifyingHost (param.convertTo0to1 ((float) def.clamp (value)));
    param.endChangeGesture();
}

void SorvaneProcessor::markPartSent (int part)
{
    for (int index = 0; index < numParams; ++index)
        lastSentValues[(size_t) part][(size_t) index].store (getParam (part, index));
}

//==============================================================================
juce::AudioProcessorEditor* SorvaneProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void SorvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void SorvaneProcessor::hiResTimerCallback() {}
void SorvaneProcessor::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) {}
void SorvaneProcessor::handleAsyncUpdate() {}
void SorvaneProcessor::timerCallback() {}
