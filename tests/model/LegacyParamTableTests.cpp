/*
 * Pins the firmware 2 parameter table from three sides. The first test walks legacyParamDefs() in
 * order and checks that its NRPN numbers and SysEx offsets rise with no gaps but the known ones.
 * The second holds each entry against the entry of the same id in paramDefs(), and the third
 * compares chosen entries with rows written out by hand. Ids are matched by their text, so the
 * order of the current table doesn't matter here.
 */
#include "LegacyParams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
// Gives a pointer into the shared table, or null for an id it lacks; the last test uses that null
// to show which ids are absent.
const ParamDef* findLegacy (const char* id)
{
    for (auto& def : legacyParamDefs())
        if (std::strcmp (def.id, id) == 0)
            return &def;

    return nullptr;
}

// Compares the id again at the index findParam gives, so an index that leads to another parameter
// counts as not found.
bool inCurrentTable (const char* id)
{
    return std::strcmp (paramDefs()[(size_t) findParam (id)].id, id) == 0;
}
}

TEST (LegacyParamTable, NumbersAndOffsetsLeaveOnlyTheKnownGaps)
{
    const auto& table = legacyParamDefs();
    ASSERT_EQ (table.size(), (size_t) numLegacyParams);
    // Two calls must give the same object: findLegacy hands out pointers into it.
    EXPECT_EQ (&table, &legacyParamDefs());

    std::set<int> nrpns, bytes;
    int lastNrpn = 0, lastByte = 15;

    for (auto& def : table)
    {
        SCOPED_TRACE (def.id);
        EXPECT_GT (def.nrpn, lastNrpn);
        EXPECT_GT (def.sysexOffset, lastByte);
        lastNrpn = def.nrpn;
        // A wide entry takes two bytes, so the next may start only after the second: m1a at 85
        // also fills 86, which leaves 87 as the next free offset.
        lastByte = def.sysexOffset + (def.wide ? 1 : 0);
        nrpns.insert (def.nrpn);
        bytes.insert (def.sysexOffset);

        if (def.wide)
            bytes.insert (def.sysexOffset + 1);
    }

    EXPECT_EQ (table.front().nrpn, 9);
    EXPECT_EQ (table.back().nrpn, 149);
    EXPECT_EQ (table.front().sysexOffset, 16);
    EXPECT_EQ (lastByte, 174);  // byte 175 is the closing F7

    std::set<int> unusedNrpns, unusedBytes;

    // The counts confirm each other: 9 to 149 less 3 gaps makes 138 entries, 16 to 174 less 3 gaps
    // makes 156 bytes, and the 18 bytes more are the second bytes of the 18 wide entries listed in
    // the next test.
    for (int n = 9; n <= 149; ++n)
        if (nrpns.count (n) == 0)
            unusedNrpns.insert (n);

    for (int b = 16; b <= 174; ++b)
        if (bytes.count (b) == 0)
            unusedBytes.insert (b);

    EXPECT_EQ (unusedNrpns, (std::set<int> { 106, 123, 129 }));
    EXPECT_EQ (unusedBytes, (std::set<int> { 129, 148, 154 }));
}

TEST (LegacyParamTable, EntriesAreConsistentWithTheCurrentTable)
{
    std::set<std::string> wide, ids;

    for (auto& def : legacyParamDefs())
    {
        SCOPED_TRACE (def.id);
        EXPECT_TRUE (ids.insert (def.id).second);
        EXPECT_TRUE (inCurrentTable (def.id));

        if (def.wide)
            wide.insert (def.id);

        if (def.choices != nullptr)
        {
            EXPECT_EQ (def.minValue, 0);
            EXPECT_EQ (def.maxValue, 0);
            EXPECT_EQ (def.displayOffset, 0);
        }
        else
        {
            EXPECT_LT (def.minValue, def.maxValue);
        }

        // A default outside its own range would come back changed from clamp.
        EXPECT_EQ (def.clamp (def.defaultValue), def.defaultValue);

        if (std::strcmp (def.id, "fch") != 0)
        {
            EXPECT_STREQ (def.shortName, paramDefs()[(size_t) findParam (def.id)].shortName);
        }
    }

    EXPECT_EQ (wide, (std::set<std::string> { "bpm", "cut", "fen", "l1s", "l2s", "l3s", "m1a", "m2a", "m3a", "m4a",
                                              "m5a", "m6a", "m7a", "m8a", "m9a", "m0a", "xeq", "xdt" }));
}

TEST (LegacyParamTable, EntriesThatDifferFromFirmware3)
{
    // Values are raw ones: m1a runs 99 either way from 128, to 29 and 227, and 227 is more than
    // one 7-bit data byte holds, hence its wide flag.
    const struct Case
    {
        const char* id;
        int nrpn, offset, min, max, displayOffset, defaultValue;
        const ChoiceList* choices;
    } cases[] {
        { "drv",  48,  58,  0, 127,  0,   0, nullptr },
        { "m1a",  72,  85, 29, 227, 128, 128, nullptr },
        { "m0a",  99, 121, 29, 227, 128, 128, nullptr },
        { "o1c",  29,  37, 40,  76, 64,  64, nullptr },
        { "o3c",  37,  45, 40,  76, 64,  64, nullptr },
        { "aos", 132, 157,  0,   3, -1,   0, nullptr },
        { "bdo",  23,  31, 52,  64, 64,  62, nullptr },
        { "fch", 126, 151,  0,   0,  0,   0, &filterCharacterChoices() },
        { "a16", 149, 174,  0,   0,  0,   0, &arpStepChoices() },
        { "m3s",  76,  91,  0,   0,  0,   0, &modSourceChoices() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* def = findLegacy (c.id);
        ASSERT_NE (def, nullptr);
        EXPECT_EQ (def->nrpn, c.nrpn);
        EXPECT_EQ (def->sysexOffset, c.offset);
        EXPECT_EQ (def->minValue, c.min);
        EXPECT_EQ (def->maxValue, c.max);
        EXPECT_EQ (def->displayOffset, c.displayOffset);
        EXPECT_EQ (def->defaultValue, c.defaultValue);
        // Lists are compared by address, so an equal copy of a list would fail.
        EXPECT_EQ (def->choices, c.choices);
    }

    EXPECT_TRUE (findLegacy ("m1a")->wide);
    EXPECT_STREQ (findLegacy ("fch")->shortName, "Char");

    for (auto* missing : { "fcv", "mas", "mba", "mrp", "asd", "s01", "kmi", "c1" })
        EXPECT_EQ (findLegacy (missing), nullptr) << missing;
}
