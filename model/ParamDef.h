#pragma once

#include "ChoiceList.h"

/** One synth parameter: where the synth takes it (NRPN, program message offset), its range and how it reads. */
struct ParamDef
{
    const char* id;             // short code, unique within a table; host ids and the saved state are built on it
    int nrpn;                   // -1: the synth never receives it under this table
    int sysexOffset;            // byte index in the program message, -1 when not carried
    bool wide;                  // two 7-bit bytes (high first), NRPN controllers 6 and 38
    const char* shortName;
    const char* name;
    int minValue;
    int maxValue;
    int displayOffset;          // shown value = raw value - displayOffset
    int defaultValue;
    const ChoiceList* choices;  // when set, the range is 0 to count - 1

    int rangeMin() const noexcept       { return choices != nullptr ? 0 : juce::jmin (minValue, maxValue); }
    int rangeMax() const noexcept       { return choices != nullptr ? choices->size() - 1 : juce::jmax (minValue, maxValue); }
    int clamp (int raw) const noexcept  { return juce::jlimit (rangeMin(), rangeMax(), raw); }

    /** The text a user reads for a raw value; a number outside the range is shown as it is. */
    juce::String valueText (int raw) const;
};

/** The 176 parameters of a firmware-3 program, in the order of host parameters, program values and saved state. */
const std::vector<ParamDef>& paramDefs();

constexpr int numParams = 176;

/** The index of an id in the current table; an unknown id gives 0, which is also "cat". */
int findParam (const char* id);
