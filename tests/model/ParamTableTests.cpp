/*
 * Checks the parameter table against itself and against the numbers the synth uses: ids, ranges,
 * NRPN numbers and places in the SysEx message, then the texts that values and choice lists show.
 * The two layout tests walk the table in order and collect what is used, so they catch an overlap,
 * an entry out of order and a new gap alike.
 */
#include "ParamDef.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // An unknown id would give the first parameter, as findParam returns 0 for it, so pass ids
    // that are in the table.
    const ParamDef& def (const char* id)
    {
        return paramDefs()[(size_t) findParam (id)];
    }
}

TEST (ParamTable, HasUniqueIdsAndSaneRanges)
{
    auto& defs = paramDefs();
    ASSERT_EQ (defs.size(), (size_t) numParams);

    std::set<std::string> ids, names;

    for (auto& d : defs)
    {
        SCOPED_TRACE (d.id);
        // insert reports false when the set already holds the text, which is how a duplicate is
        // found.
        EXPECT_TRUE (ids.insert (d.id).second);
        EXPECT_TRUE (names.insert (d.name).second);

        // A parameter with a choice list takes its range from the list, so its own limits and
        // offset stay 0.
        if (d.choices != nullptr)
        {
            EXPECT_EQ (d.minValue, 0);
            EXPECT_EQ (d.maxValue, 0);
            EXPECT_EQ (d.displayOffset, 0);
        }
        else
        {
            EXPECT_LT (d.minValue, d.maxValue);
        }

        EXPECT_GE (d.defaultValue, d.rangeMin());
        EXPECT_LE (d.defaultValue, d.rangeMax());
        // A SysEx data byte holds seven bits, up to 127; a larger value needs the two bytes of a
        // wide entry.
        EXPECT_LE (d.rangeMax(), d.wide ? 255 : 127);
    }
}

TEST (ParamTable, NrpnNumbersRiseWithExactlyTheKnownGaps)
{
    std::set<int> used;
    int previous = 0;

    for (auto& d : paramDefs())
    {
        if (d.nrpn < 0)
        {
            EXPECT_STREQ (d.id, "fcv");
            continue;
        }

        // Strictly rising, so no number is used twice and the last one seen is the highest.
        EXPECT_GT (d.nrpn, previous) << d.id;
        previous = d.nrpn;
        used.insert (d.nrpn);
    }

    // 9 to 187 are 179 numbers; less the four gaps that leaves 175, and "fcv", which has none,
    // makes 176 parameters.
    std::set<int> missing;
    for (int n = 9; n <= 187; ++n)
        if (used.count (n) == 0)
            missing.insert (n);

    EXPECT_EQ (*used.begin(), 9);
    EXPECT_EQ (previous, 187);
    EXPECT_EQ (missing, (std::set<int> { 48, 49, 133, 139 }));
}

TEST (ParamTable, OffsetsCoverTheMessageExceptTheKnownSpareBytes)
{
    std::set<int> covered;
    // One before the first parameter byte, so the first entry may start at 16.
    int previousEnd = 15;

    for (auto& d : paramDefs())
    {
        if (d.sysexOffset < 0)
            continue;

        // Each entry starts after the last byte of the one before. A wide one at 20 would take 20
        // and 21, and the next could start at 22.
        EXPECT_GT (d.sysexOffset, previousEnd) << d.id;
        covered.insert (d.sysexOffset);

        if (d.wide)
            covered.insert (d.sysexOffset + 1);

        previousEnd = d.sysexOffset + (d.wide ? 1 : 0);
    }

    std::set<int> spare;
    // 199 bytes less four spare ones are 195: 175 entries with a place in the message, 20 of them
    // taking a second byte.
    for (int byte = 16; byte <= 214; ++byte)
        if (covered.count (byte) == 0)
            spare.insert (byte);

    EXPECT_EQ (previousEnd, 214);
    EXPECT_EQ (spare, (std::set<int> { 58, 59, 160, 166 }));
}

TEST (ParamTable, WideEntriesAreExactlyTheTwoByteValues)
{
    std::set<std::string> wide;

    for (auto& d : paramDefs())
        if (d.wide)
            wide.insert (d.id);

    EXPECT_EQ (wide, (std::set<std::string> { "bpm", "cut", "fen", "l1s", "l2s", "l3s",
                                              "m1a", "m2a", "m3a", "m4a", "m5a", "m6a", "m7a", "m8a", "m9a", "m0a", "maa", "mba",
                                              "xeq", "xdt" }));
}

TEST (ParamTable, FindParamMatchesWholeIdsExactly)
{
    EXPECT_EQ (findParam ("fcv"), 175);
    EXPECT_EQ (findParam ("c7"), 174);
    EXPECT_EQ (findParam ("m1s"), 61);

    // 0 is a valid index too, so a caller that must tell an unknown id from the first parameter
    // has to compare the id.
    for (auto* unknown : { "xyz", "CAT", "", "c", "cat " })
        EXPECT_EQ (findParam (unknown), 0) << unknown;
}

TEST (ParamTable, ValueTexts)
{
    struct Case { const char* id; int raw; const char* text; };

    // Plain numbers are the raw value plus an offset: "bpm" adds 40, so 80 reads 120; "bdo"
    // subtracts 64, so 62 reads -2; "fen" subtracts 128, so 29 reads -99. Choices are looked up by
    // index, and one outside the list, as 16 or -1 for the 16 categories, gives an empty text.
    const Case cases[] = {
        { "drv", 0, "Off" },      { "drv", 1, "1" },
        { "bpm", 0, "40" },       { "bpm", 80, "120" },   { "bpm", 255, "295" },
        { "bdo", 62, "-2" },      { "ale", 0, "1" },      { "ale", 15, "16" },    { "kot", 61, "-3" },
        { "fen", 29, "-99" },     { "fen", 128, "0" },    { "fen", 227, "99" },
        { "cat", 13, "User1" },   { "cat", 16, "" },      { "cat", -1, "" },
        { "xdt", 127, "127" },    { "xdt", 128, "1/16" }, { "xdt", 133, "1/4" },  { "l1s", 157, "64t" },
        { "mix", 0, "-64" },      { "vun", 3, "6" },      { "a01", 3, "< -1" },   { "a01", 10, "> +1" },
        { "knf", 0, "SYSTEM" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.raw));
        EXPECT_EQ (def (c.id).valueText (c.raw), juce::String (c.text));
    }
}

TEST (ChoiceLists, DerivedListsExtendTheirBases)
{
    // The numbers 0 to 127 come first and the note lengths follow from 128: six of them here, 30
    // in the LFO speeds.
    auto& delay = delayTimeChoices();
    ASSERT_EQ (delay.size(), 134);
    EXPECT_STREQ (delay[127], "127");
    EXPECT_STREQ (delay[129], "1/8t");

    auto& speed = lfoSpeedChoices();
    ASSERT_EQ (speed.size(), 158);
    EXPECT_STREQ (speed[48], "48");
    EXPECT_STREQ (speed[128], "32/1");
    EXPECT_STREQ (speed[157], "64t");

    // The operators stop at index 40, while the modulation sources go on from 41 with "Lag".
    auto& operators = operatorSourceChoices();
    ASSERT_EQ (operators.size(), 41);
    EXPECT_STREQ (operators[40], "Arp*Knob");
    EXPECT_STREQ (modSourceChoices()[41], "Lag");

    for (int i = 0; i < 12; ++i)
        EXPECT_STREQ (osc1AlgoChoices()[i], oscAlgoChoices()[i]);
}

TEST (ChoiceLists, CountsMatchTheSynth)
{
    struct Case { const ChoiceList& list; int count; };

    // The lists at the end are reached through their parameter, so each of those must have one: a
    // null pointer would be dereferenced here.
    const Case cases[] = {
        { categoryChoices(), 16 },      { offOnChoices(), 2 },          { assignChoices(), 60 },
        { osc1AlgoChoices(), 16 },      { oscAlgoChoices(), 20 },       { filterTypeChoices(), 8 },
        { filterCharacterChoices(), 4 },{ chorusModeChoices(), 4 },     { delayModeChoices(), 5 },
        { lfoWaveChoices(), 19 },       { lfoModeChoices(), 4 },        { modSourceChoices(), 45 },
        { modDestinationChoices(), 45 },{ arpStyleChoices(), 7 },       { arpSpeedChoices(), 10 },
        { arpStepChoices(), 12 },       { stepModifierChoices(), 4 },   { voiceModeChoices(), 4 },
        { unisonChoices(), 4 },         { panSpreadModeChoices(), 2 },  { chordTypeChoices(), 64 },
        { *def ("fch").choices, 2 },    { *def ("asd").choices, 2 },    { *def ("asg").choices, 2 },
        { *def ("kky").choices, 12 },   { *def ("ksc").choices, 21 },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.list.size(), c.count) << c.list[0];
}
