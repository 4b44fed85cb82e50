#pragma once

#include <juce_core/juce_core.h>

// What the status line says after each exchange with the synth; tests and the editor use the same words.
namespace StatusTexts
{
    inline const juce::String noPortForSysEx { "No MIDI port for SysEx" };
    inline const juce::String fetchRequestSent { "Fetch request sent" };
    inline const juce::String bankSent { "Bank sent" };
    inline const juce::String stateNotReadable { "Saved state not readable: nothing restored" };

    inline juce::String programSentTo (const juce::String& letter) { return "Program sent to part " + letter; }
    inline juce::String sending (int left) { return "Sending... " + juce::String (left) + " left"; }
    inline juce::String receivedInto (const juce::String& bankName) { return "Program received into " + bankName; }
    inline juce::String receivedInPart (const juce::String& letter) { return "Program received in part " + letter; }
    inline juce::String firmware (int generation) { return "MicroMonsta firmware " + juce::String (generation); }

    /** Received dumps that found no room, the newest of a flood. */
    inline juce::String programsLost (int count)
    {
        return (count == 1 ? juce::String ("1 program") : juce::String (count) + " programs") + " lost: too many arrived at once";
    }
} // namespace StatusTexts
