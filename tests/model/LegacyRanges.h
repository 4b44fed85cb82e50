#pragma once

#include "ParamDef.h"

/** The highest value firmware 2 really holds for one of its entries: its lists of sources, destinations and
    knob assignments are shorter than the current lists its table points at. */
inline int legacyRangeMax (const ParamDef& def)
{
    const char* id = def.id;
    const bool matrixId = id[0] == 'm' && id[1] != 0 && id[3] == 0;

    if (matrixId && id[2] == 's')                   return 39;
    if (matrixId && id[2] == 'd')                   return 34;
    if (def.choices == &operatorSourceChoices())    return 35;
    if (def.choices == &assignChoices())            return 57;
    return def.rangeMax();
}
