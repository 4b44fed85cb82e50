#pragma once

#include "ParamDef.h"

#include <array>

/** The current-table indexes of one matrix slot's three parameters. */
struct ModSlot
{
    int source;         // a modSourceChoices() index
    int destination;    // a modDestinationChoices() index
    int amount;         // raw 29 to 227, 128 = no modulation
};

constexpr int numModSlots = 12;

/** The twelve slots, slot 1 first; firmware 2 has only the first ten. Built once, the same object every call. */
const std::array<ModSlot, numModSlots>& modSlotParams();

/** The modulation destination that the parameter with this id stands for, or -1 when it stands for none
    (destinations such as "Pitch" or "Shapes" have no single parameter). Ids are compared case-sensitively. */
int modDestinationForParam (const juce::String& paramId);

/** The display name of a modulation source; a number outside the list is written in decimal. */
juce::String modSourceName (int source);
