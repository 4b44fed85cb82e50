/*
 * Checks the conversion of parameter values between firmware 2's numbering and the current one, in
 * both directions. Chosen values mark the edges of each rule, and a sweep then sends firmware 2's
 * whole range there and back. The remaining tests cover which current values firmware 2 can hold,
 * and the map that pairs entries of the two parameter tables.
 */
#include "LegacyConversion.h"
#include "LegacyRanges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST (LegacyConversion, ValueCases)
{
    enum Direction { toCurrent, toLegacy };

    // Current numbers with no legacy counterpart leave gaps and convert to 0. For "m3s" the gap is
    // 36 to 40, so legacy 36 becomes 41 and 41 goes back to 36. "m3d" has two, at 8 and at 28 to
    // 31: legacy 8 becomes 9, a shift of 1, and legacy 27 becomes 32, a shift of 5. "o2c" is
    // limited instead: 88 gives 76 and 20 gives 40.
    const struct Case { const char* id; Direction direction; int value, expected; } cases[] {
        { "m3s", toCurrent, 35, 35 }, { "m3s", toCurrent, 36, 41 }, { "mbs", toCurrent, 39, 44 },
        { "m3s", toLegacy, 35, 35 },  { "m3s", toLegacy, 36, 0 },   { "m3s", toLegacy, 38, 0 },
        { "m3s", toLegacy, 40, 0 },   { "m3s", toLegacy, 41, 36 },  { "m3s", toLegacy, 44, 39 },

        { "t2b", toCurrent, 40, 40 }, { "g1s", toCurrent, 36, 36 },
        { "t2b", toLegacy, 35, 35 },  { "t2b", toLegacy, 36, 0 },   { "t2b", toLegacy, 40, 0 }, { "g1s", toLegacy, 38, 0 },

        { "m3d", toCurrent, 7, 7 },   { "m3d", toCurrent, 8, 9 },   { "m3d", toCurrent, 26, 27 },
        { "m3d", toCurrent, 27, 32 }, { "mad", toCurrent, 34, 39 },
        { "m3d", toLegacy, 7, 7 },    { "m3d", toLegacy, 8, 0 },    { "m3d", toLegacy, 9, 8 },  { "m3d", toLegacy, 27, 26 },
        { "m3d", toLegacy, 28, 0 },   { "m3d", toLegacy, 31, 0 },   { "m3d", toLegacy, 32, 27 },
        { "m3d", toLegacy, 39, 34 },  { "m3d", toLegacy, 40, 0 },   { "m3d", toLegacy, 44, 0 },

        { "knf", toCurrent, 45, 45 }, { "knf", toCurrent, 46, 48 }, { "en4", toCurrent, 57, 59 },
        { "knf", toLegacy, 45, 45 },  { "knf", toLegacy, 46, 0 },   { "knf", toLegacy, 47, 0 }, { "en2", toLegacy, 50, 48 },

        { "o2c", toCurrent, 88, 88 }, { "o2c", toLegacy, 88, 76 },  { "o2c", toLegacy, 20, 40 }, { "o2c", toLegacy, 70, 70 },

        { "fch", toCurrent, 0, 0 },   { "fch", toCurrent, 3, 0 },   { "fch", toLegacy, 1, 1 },

        // Ids that only look like matrix ids follow no matrix rule.
        { "mix", toLegacy, 40, 40 },  { "mrp", toLegacy, 40, 40 },  { "mx1", toCurrent, 100, 100 },
        { "cut", toLegacy, 255, 255 }, { "m1a", toCurrent, 200, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + (c.direction == toCurrent ? " to current " : " to legacy ")
                      + juce::String (c.value));
        const int result = c.direction == toCurrent ? legacyToCurrentValue (c.id, c.value)
                                                    : currentToLegacyValue (c.id, c.value);
        EXPECT_EQ (result, c.expected);
    }
}

TEST (LegacyConversion, EveryFirmware2ValueSurvivesTheTrip)
{
    for (auto& def : legacyParamDefs())
    {
        SCOPED_TRACE (def.id);
        // Firmware 2's filter character is carried by the current "fcv".
        const char* currentId = std::strcmp (def.id, "fch") == 0 ? "fcv" : def.id;
        const int index = findParam (currentId);
        // The index is used unchecked, so each legacy id, with "fch" replaced, needs a current
        // entry.
        const auto& current = paramDefs()[(size_t) index];

        for (int v = def.rangeMin(); v <= legacyRangeMax (def); ++v)
        {
            const int converted = legacyToCurrentValue (currentId, v);
            // clamp() changes a value outside the range, so equality shows that the converted one
            // lies inside.
            EXPECT_EQ (current.clamp (converted), converted) << v;
            // An exact return for every v also means that no two legacy values share a current
            // one.
            EXPECT_EQ (currentToLegacyValue (currentId, converted), v);
            EXPECT_TRUE (isLegacyRepresentable (index, converted)) << v;
        }
    }
}

TEST (LegacyConversion, Representable)
{
    // A result of 0 doesn't tell whether a value fits: for "knq" 0 itself is representable, while
    // 47 lies in a gap.
    const struct Case { const char* id; int value; bool expected; } cases[] {
        { "o1c", 80, false }, { "o1c", 70, true }, { "o1c", 76, true }, { "fch", 1, true }, { "mix", 70, true },
        { "mas", 38, false }, { "mas", 41, true }, { "m1d", 30, false }, { "m1d", 8, false }, { "m1d", 9, true },
        { "knq", 47, false }, { "knq", 0, true }, { "t1a", 36, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        EXPECT_EQ (isLegacyRepresentable (findParam (c.id), c.value), c.expected);
    }

    // The indexes just outside both ends of the table must give false, not a read beyond it.
    EXPECT_FALSE (isLegacyRepresentable (-1, 0));
    EXPECT_FALSE (isLegacyRepresentable (numParams, 0));
}

TEST (LegacyConversion, MapPairsEachCurrentEntryWithItsFirmware2Entry)
{
    const auto& current = paramDefs();
    const auto& legacy = legacyParamDefs();
    const auto map = buildLegacyParamMap();

    // Holds addresses, so a second current entry paired with the same legacy one fails to insert.
    std::set<const ParamDef*> used;
    int unmapped = 0;

    for (int i = 0; i < numParams; ++i)
    {
        const char* id = current[(size_t) i].id;
        SCOPED_TRACE (id);
        EXPECT_EQ (legacyParamFor (i), map[(size_t) i]);

        if (map[(size_t) i] == nullptr)
        {
            ++unmapped;
            continue;
        }

        EXPECT_TRUE (used.insert (map[(size_t) i]).second);
        // Together with the next check, shows that the map points into the legacy table itself,
        // not at a copy.
        EXPECT_GE (map[(size_t) i], legacy.data());
        EXPECT_LT (map[(size_t) i], legacy.data() + legacy.size());
        EXPECT_STREQ (map[(size_t) i]->id, std::strcmp (id, "fcv") == 0 ? "fch" : id);
    }

    // With repeats ruled out above, equal sizes mean that no legacy entry is left without a
    // partner.
    EXPECT_EQ (used.size(), legacy.size());
    EXPECT_EQ (unmapped, numParams - numLegacyParams);

    EXPECT_STREQ (legacyParamFor (findParam ("fcv"))->id, "fch");
    EXPECT_STREQ (legacyParamFor (findParam ("cut"))->id, "cut");
    // The legacy entry of this name already belongs to "fcv", so the current "fch" has none.
    EXPECT_EQ (legacyParamFor (findParam ("fch")), nullptr);
    EXPECT_EQ (legacyParamFor (findParam ("mba")), nullptr);
    EXPECT_EQ (legacyParamFor (-1), nullptr);
    EXPECT_EQ (legacyParamFor (numParams), nullptr);
}
