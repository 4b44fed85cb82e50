#pragma once

#include "ParamDef.h"

/** How many parameters of a part a firmware-3 synth takes: every one carried in the program message. */
inline size_t addressableValueCount()
{
    size_t count = 0;

    for (auto& def : paramDefs())
        count += def.sysexOffset >= 0 ? 1 : 0;

    return count;
}
