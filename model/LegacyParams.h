#pragma once

#include "ParamDef.h"

/** The 138 parameters of a firmware-2 program: offsets in its 176-byte message, widths, ranges and NRPN
    numbers. Programs are never held in this form; it serves the 176-byte codec and NRPN to a firmware-2 synth.
    Built once, on first use from any thread, then read without locks. */
const std::vector<ParamDef>& legacyParamDefs();

constexpr int numLegacyParams = 138;
