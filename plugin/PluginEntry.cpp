/*
 * Gives the plug-in host a new processor, which it then owns.
 */
#include "SorvaneProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SorvaneProcessor();
}
