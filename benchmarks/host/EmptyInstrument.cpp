/*
 * JUCE's plug-in entry point: each call gives the caller a new instrument.
 */
#include "EmptyInstrument.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyInstrument();
}
