#pragma once

#include "LegacyParams.h"

#include <array>

// Firmware 2 lacks some modulation sources, destinations and knob assignments, so the later entries of those
// lists sit at lower numbers there. Programs are always held in the current numbering; these convert single
// values at the firmware-2 boundary. They take the id as plain text and never allocate or lock: the audio and
// timer threads call them when they send NRPN to a firmware-2 synth. Neither clamps: callers clamp the result
// to the range of the entry they write.

/** A firmware-2 value of the parameter with this id, in the current numbering. */
int legacyToCurrentValue (const char* id, int value) noexcept;

/** A current value in firmware-2 numbering; 0 where firmware 2 has no equivalent. */
int currentToLegacyValue (const char* id, int value) noexcept;

/** The firmware-2 entry of each current table entry, in current table order (nullptr where firmware 2 has
    none). "fcv" maps to the firmware-2 "fch"; the current "fch", the firmware-3 filter model, maps to none. */
std::array<const ParamDef*, numParams> buildLegacyParamMap();

/** The firmware-2 entry for a current table index, or nullptr. The first call builds the map and the firmware-2
    table, which allocates: call it once before the audio and timer threads do. */
const ParamDef* legacyParamFor (int index);

/** True when the value of current entry index comes back unchanged from a trip to firmware 2 and back. */
bool isLegacyRepresentable (int index, int value);
