#pragma once

#include <juce_core/juce_core.h>

/** What the header's status line says about the link to the synth. */
struct StatusLine
{
    int midiRoute = 0; // 0 = host MIDI output, 1 = direct USB port
    bool hasUsbOutput = false;
    juce::String outputPortName;
    int baseChannel = 0; // 0 = MIDI channel 1
    juce::String statusText;

    /** The route, both parts' channels and the last status message, in one line. */
    juce::String text() const;
};
