/*
 * Turns raw parameter values into display text and finds a parameter's table index by comparing
 * ids in order.
 */
#include "ParamDef.h"

#include <cstring>

juce::String ParamDef::valueText (int raw) const
{
    if (choices != nullptr)
        return juce::isPositiveAndBelow (raw, choices->size()) ? choices->text (raw) : juce::String();

    if (raw == 0 && std::strcmp (id, "drv") == 0)
        return "Off";

    // A negative offset adds: "bpm" has -40, so 80 reads 120.
    return juce::String (raw - displayOffset);
}

int findParam (const char* id)
{
    auto& defs = paramDefs();

    for (size_t i = 0; i < defs.size(); ++i)
        if (std::strcmp (defs[i].id, id) == 0)
            return (int) i;

    return 0;
}
