#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    What JUCE itself costs for an open plug-in window: an editor of Sorvane's opening size that paints once and
    has no timer of its own. Its window still runs JUCE's vertical-blank timer, as every editor's does.
*/
class BareEditor final : public juce::AudioProcessorEditor
{
public:
    explicit BareEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor)
    {
        setSize (1088, 675);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BareEditor)
};
