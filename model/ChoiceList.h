#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** The display texts of a parameter whose values are named: the index of a text is the raw value it names. */
struct ChoiceList
{
    std::vector<const char*> items;

    int size() const noexcept                    { return (int) items.size(); }
    const char* operator[] (int index) const     { return items[(size_t) index]; }
    juce::String text (int index) const          { return juce::String (juce::CharPointer_UTF8 (items[(size_t) index])); }
};

// Each accessor builds its list once, on first use from any thread, and returns the same object afterwards.
const ChoiceList& categoryChoices();
const ChoiceList& offOnChoices();
const ChoiceList& assignChoices();
const ChoiceList& osc1AlgoChoices();
const ChoiceList& oscAlgoChoices();
const ChoiceList& filterTypeChoices();
const ChoiceList& filterCharacterChoices();
const ChoiceList& chorusModeChoices();
const ChoiceList& delayModeChoices();
const ChoiceList& lfoWaveChoices();
const ChoiceList& lfoModeChoices();
const ChoiceList& modSourceChoices();
const ChoiceList& modDestinationChoices();
const ChoiceList& operatorSourceChoices();
const ChoiceList& arpStyleChoices();
const ChoiceList& arpSpeedChoices();
const ChoiceList& arpStepChoices();
const ChoiceList& stepModifierChoices();
const ChoiceList& voiceModeChoices();
const ChoiceList& unisonChoices();
const ChoiceList& panSpreadModeChoices();
const ChoiceList& chordTypeChoices();
const ChoiceList& delayTimeChoices();
const ChoiceList& lfoSpeedChoices();

/** A fresh sequence of the texts "0" to "127"; the texts themselves live until the process ends. */
std::vector<const char*> numberChoices();
