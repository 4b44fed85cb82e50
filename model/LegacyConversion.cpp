/*
 * Translates parameter values between the current numbering and that of firmware 2, and pairs each
 * current parameter with its legacy definition where one exists. Values after an inserted entry
 * are shifted up on the way in and back down on the way out, and entries firmware 2 lacks become
 * 0. Both directions choose their rule by the current id, and isLegacyRepresentable relies on them
 * undoing each other.
 */
#include "LegacyConversion.h"

#include <cstring>

namespace
{
bool is (const char* id, const char* other) noexcept
{
    return std::strcmp (id, other) == 0;
}

// The checks run left to right, so a shorter id stops at its terminator before anything past it is
// read. "mx1" is not matched, as its third character is no role letter.
bool isMatrixId (const char* id, char role) noexcept
{
    return id[0] == 'm' && id[1] != 0 && id[2] == role && id[3] == 0;
}

bool isOperatorSourceId (const char* id) noexcept
{
    return is (id, "g1s") || is (id, "t1a") || is (id, "t1b") || is (id, "t2a") || is (id, "t2b");
}

bool isAssignmentId (const char* id) noexcept
{
    return is (id, "knf") || is (id, "knq") || is (id, "knm") || (id[0] == 'e' && id[1] == 'n');
}

bool isCoarseTuneId (const char* id) noexcept
{
    return is (id, "o1c") || is (id, "o2c") || is (id, "o3c");
}
}

// Firmware 2 lacks the five Arp sources (current 36-40), the destinations "Shapes" (8), "Sustain 1" to
// "Sustains" (28-31) and "Delay Time" to "Arp Gate" (40-44), the assignments "Matrix 11" and "Matrix 12"
// (46, 47) and the upper coarse-tune octave; the current "fch" (filter model) has no firmware-2 counterpart.
int legacyToCurrentValue (const char* id, int value) noexcept
{
    if (id == nullptr)
        return value;

    if (isMatrixId (id, 's'))
        return value <= 35 ? value : value + 5;

    if (isOperatorSourceId (id))
        return value;

    // Two gaps open here: 8 becomes 9, 26 becomes 27, and 27 becomes 32.
    if (isMatrixId (id, 'd'))
        return value <= 7 ? value : (value <= 26 ? value + 1 : value + 5);

    if (isAssignmentId (id))
        return value <= 45 ? value : value + 2;

    if (is (id, "fch"))
        return 0;

    return value;
}

int currentToLegacyValue (const char* id, int value) noexcept
{
    if (id == nullptr)
        return value;

    if (isMatrixId (id, 's'))
    {
        if (value <= 35)  return value;
        if (value <= 40)  return 0;
        return value - 5;
    }

    // Not shifted, unlike a matrix source: 41 gives 0 here but 36 there.
    if (isOperatorSourceId (id))
        return value <= 35 ? value : 0;

    if (isMatrixId (id, 'd'))
    {
        if (value <= 7)   return value;
        if (value == 8)   return 0;
        if (value <= 27)  return value - 1;
        if (value <= 31)  return 0;
        if (value <= 39)  return value - 5;
        return 0;
    }

    if (isAssignmentId (id))
    {
        if (value <= 45)  return value;
        if (value <= 47)  return 0;
        return value - 2;
    }

    // The clamp is lossy: 80 becomes 76 and comes back as 76, so isLegacyRepresentable refuses 80.
    if (isCoarseTuneId (id))
        return juce::jlimit (40, 76, value);

    return value;
}

std::array<const ParamDef*, numParams> buildLegacyParamMap()
{
    std::array<const ParamDef*, numParams> map {};
    auto& current = paramDefs();
    auto& legacy = legacyParamDefs();

    for (size_t i = 0; i < map.size() && i < current.size(); ++i)
    {
        const char* id = current[i].id;

        // Without this skip the current "fch" would be paired with the legacy "fch", which is the
        // counterpart of "fcv".
        if (is (id, "fch"))
            continue;

        // Firmware 2's filter character is kept by the current table as "fcv".
        const char* legacyId = is (id, "fcv") ? "fch" : id;

        for (auto& def : legacy)
        {
            if (is (def.id, legacyId))
            {
                map[i] = &def;
                break;
            }
        }
    }

    return map;
}

// Gives nullptr for an index out of range as well as for a parameter without a legacy counterpart.
const ParamDef* legacyParamFor (int index)
{
    static const auto map = buildLegacyParamMap();
    return juce::isPositiveAndBelow (index, numParams) ? map[(size_t) index] : nullptr;
}

bool isLegacyRepresentable (int index, int value)
{
    auto& defs = paramDefs();

    if (! juce::isPositiveAndBelow (index, (int) defs.size()))
        return false;

    const char* id = defs[(size_t) index].id;

    // A value counts if it survives the round trip: matrix source 41 goes to 36 and back to 41,
    // while 38 goes to 0 and stays 0. "fch" is let through first, since its trip always ends at 0.
    return is (id, "fch") || legacyToCurrentValue (id, currentToLegacyValue (id, value)) == value;
}
