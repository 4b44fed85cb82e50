#include "SorvaneEditor.h"
#include "SorvaneProcessor.h"

// The one place where the processor knows its editor: everything else of the editor depends on the processor,
// never the other way round.
juce::AudioProcessorEditor* SorvaneProcessor::createEditor()
{
    return new SorvaneEditor (*this);
}
