/*
 * Drives a plug-in through JUCE's VST3 hosting. load() scans a bundle, creates an instance from
 * the first description and hands it to the private constructor, which indexes the parameters by
 * name and prepares it. runBlock() then processes in one member buffer, which lastAudio() exposes
 * until the next block overwrites it. The component state methods unwrap and rebuild the XML that
 * getState() and setState() carry.
 */
#include "TestHost.h"

juce::File TestHost::bundle()
{
    return juce::File (juce::CharPointer_UTF8 (SORVANE_VST3_BUNDLE));
}

juce::OwnedArray<juce::PluginDescription> TestHost::scanBundle (const juce::File& bundleToScan)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundleToScan.getFullPathName());
    return descriptions;
}

std::unique_ptr<TestHost> TestHost::load (juce::String& error)
{
    return load (bundle(), error);
}

std::unique_ptr<TestHost> TestHost::load (const juce::File& bundleToLoad, juce::String& error)
{
    const auto descriptions = scanBundle (bundleToLoad);

    if (descriptions.isEmpty())
    {
        error = "No plug-in found in " + bundleToLoad.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    // The format writes its reason into error, so the failure path below returns without setting
    // one.
    auto instance = format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, error);

    if (instance == nullptr)
        return nullptr;

    return std::unique_ptr<TestHost> (new TestHost (std::move (instance)));
}

// processBlock() reads inputs from and writes outputs to the same buffer, so it takes the larger
// count: 0 in and 2 out give 2 channels. The initialiser reads instance, which works because
// instance is declared before audio.
TestHost::TestHost (std::unique_ptr<juce::AudioPluginInstance> pluginInstance)
    : instance (std::move (pluginInstance)),
      audio (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), blockSize)
{
    for (int index = 0; index < instance->getParameters().size(); ++index)
    {
        auto* parameter = instance->getHostedParameter (index);
        // emplace() keeps the first parameter when two share a name.
        parametersByName.emplace (parameter->getName (1024), parameter);
    }

    instance->prepareToPlay (sampleRate, blockSize);
}

TestHost::~TestHost()
{
    instance->releaseResources();
}

juce::MidiBuffer TestHost::runBlock (const juce::MidiBuffer& midiIn)
{
    return runBlock (midiIn, blockSize);
}

juce::MidiBuffer TestHost::runBlock (const juce::MidiBuffer& midiIn, int numSamples)
{
    // Old samples are not kept, and the last flag avoids reallocating when a block shrinks.
    audio.setSize (audio.getNumChannels(), numSamples, false, false, true);

    // Whatever was in the buffer must not survive: an instrument that makes no sound writes silence.
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        juce::FloatVectorOperations::fill (audio.getWritePointer (channel), 0.25f, numSamples);

    // processBlock() changes the MIDI buffer in place, so the caller's input is copied and the
    // copy comes back as the output.
    juce::MidiBuffer midi (midiIn);
    instance->processBlock (audio, midi);
    return midi;
}

void TestHost::prepare (double newSampleRate, int maximumBlockSize)
{
    instance->releaseResources();
    instance->prepareToPlay (newSampleRate, maximumBlockSize);
}

juce::HostedAudioProcessorParameter* TestHost::findParameter (const juce::String& name) const
{
    const auto found = parametersByName.find (name);
    return found != parametersByName.end() ? found->second : nullptr;
}

void TestHost::setParameter (juce::HostedAudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

juce::MemoryBlock TestHost::getState() const
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void TestHost::setState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}

// JUCE's hosting keeps each VST3 object's state as base-64 text in an XML wrapper of its own.
juce::MemoryBlock TestHost::getComponentState() const
{
    const auto state = getState();
    juce::MemoryBlock component;

    // State that doesn't parse, or has no IComponent element, gives an empty block.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}

void TestHost::setComponentState (const juce::MemoryBlock& componentState)
{
    // Only the component's element is written, so the wrapper carries no controller state.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    setState (block);
}
