/*
 * Keeps the wording of the modulation views in one place, together with two helpers that turn
 * numbers into display text. RingOverlay builds its labels and menu headers from them, and
 * ModHandle its tooltip. The strings are inline constants, so the files that include them share a
 * single object for each.
 */
#pragma once

#include "ChoiceList.h"

#include <juce_core/juce_core.h>

// The words of the modulation views; tests read the same constants.
namespace mmod::ModTexts
{
    inline const juce::String add { "+ ADD" };
    inline const juce::String addTooltip { "Add a modulation: choose a source, then a destination" };
    inline const juce::String sourceHeader { "Source" };
    inline const juce::String destinationHeader { "Destination" };
    inline const juce::String routes { " routes" };
    inline const juce::String emptyHint { "No modulation yet.\nDrag a modulator tab (Envelope, LFO, Lag, Mult) or a tag onto a knob, or click + ADD." };

    inline const juce::String amountTooltip { "Amount -99 to +99: drag left / right (Shift: fine), double-click for 0" };
    inline const juce::String remove { juce::CharPointer_UTF8 ("\xc3\x97") };
    inline const juce::String removeTooltip { "Remove this modulation" };
    inline const juce::String arrow { juce::CharPointer_UTF8 ("\xe2\x86\x92") };

    // Ends in a space because ModHandle appends the source's name directly.
    inline const juce::String handleTooltip { "Drag onto a knob to modulate it with " };

    inline const juce::String invert { "Invert" };
    inline const juce::String setToZero { "Set to 0" };
    inline const juce::String removeRoute { "Remove" };

    /** A destination's display name; a number outside the list is written in decimal. */
    inline juce::String destinationName (int destination)
    {
        const auto& destinations = modDestinationChoices();
        // The check also rejects negative numbers, so -1 comes back as the text "-1" instead of
        // indexing the list.
        return juce::isPositiveAndBelow (destination, destinations.size()) ? destinations.text (destination)
                                                                           : juce::String (destination);
    }

    /** An amount as the views print it: +12, 0, -7. */
    inline juce::String signedAmount (int amount)
    {
        // Only a positive amount needs a sign added: a negative number brings its own minus, and 0
        // stays bare.
        return (amount > 0 ? "+" : "") + juce::String (amount);
    }
} // namespace mmod::ModTexts
