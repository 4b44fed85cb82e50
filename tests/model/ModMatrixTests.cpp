/*
 * Checks how the modulation matrix refers to the parameter table: which three parameters make up
 * each slot, which destination number belongs to a parameter id, and what a source is called. The
 * expected indexes and numbers are written out, so moving an entry in the table shows up here as a
 * failure.
 */
#include "ModMatrix.h"

#include <gtest/gtest.h>

TEST (ModMatrix, SlotsPointAtTheirOwnParameters)
{
    // Slots 11 and 12 sit between slot 10's destination and slot 1's amount in the table, so their indexes
    // are not a continuation of slots 1 to 10.
    const struct Case { int slot; const char* prefix; int source, destination, amount; } cases[] {
        { 1, "m1", 61, 62, 85 }, { 2, "m2", 63, 64, 86 }, { 3, "m3", 65, 66, 87 }, { 4, "m4", 67, 68, 88 },
        { 5, "m5", 69, 70, 89 }, { 6, "m6", 71, 72, 90 }, { 7, "m7", 73, 74, 91 }, { 8, "m8", 75, 76, 92 },
        { 9, "m9", 77, 78, 93 }, { 10, "m0", 79, 80, 94 }, { 11, "ma", 81, 82, 95 }, { 12, "mb", 83, 84, 96 },
    };

    const auto& slots = modSlotParams();
    ASSERT_EQ (slots.size(), std::size (cases));
    // The same object on each call, so a reference to the slots can be kept.
    EXPECT_EQ (&slots, &modSlotParams());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        // Slots count from 1, the array from 0.
        const auto& slot = slots[(size_t) c.slot - 1];
        EXPECT_EQ (slot.source, c.source);
        EXPECT_EQ (slot.destination, c.destination);
        EXPECT_EQ (slot.amount, c.amount);

        // Ids have room for one character after the "m", so slot 10 is "m0" and slots 11 and 12 go
        // on with "ma" and "mb".
        const juce::String prefix (c.prefix);
        EXPECT_EQ (juce::String (paramDefs()[(size_t) slot.source].id), prefix + "s");
        EXPECT_EQ (juce::String (paramDefs()[(size_t) slot.destination].id), prefix + "d");
        EXPECT_EQ (juce::String (paramDefs()[(size_t) slot.amount].id), prefix + "a");
        EXPECT_EQ (paramDefs()[(size_t) slot.source].choices, &modSourceChoices());
        EXPECT_EQ (paramDefs()[(size_t) slot.destination].choices, &modDestinationChoices());
    }
}

TEST (ModMatrix, DestinationMap)
{
    // The numbers have gaps, such as 8, 23 and 27, so a destination can't be worked out from its
    // place in this list.
    const struct Case { const char* id; int destination; const char* name; } cases[] {
        { "o1c", 2, "Tune 1" },       { "o2c", 3, "Tune 2" },       { "o3c", 4, "Tune 3" },
        { "o1s", 5, "Shape 1" },      { "o2s", 6, "Shape 2" },      { "o3s", 7, "Shape 3" },
        { "mx1", 9, "Mix 1" },        { "mx2", 10, "Mix 2" },       { "mx3", 11, "Mix 3" },
        { "nze", 12, "Noise" },       { "cut", 13, "Cutoff" },      { "res", 14, "Resonance" },
        { "ffm", 15, "Filter FM" },   { "drv", 16, "Drive" },       { "gld", 17, "Glide" },
        { "mix", 18, "VCA" },         { "psp", 19, "Pan" },
        { "e1a", 20, "Attack 1" },    { "e2a", 21, "Attack 2" },    { "e3a", 22, "Attack 3" },
        { "e1d", 24, "Decay 1" },     { "e2d", 25, "Decay 2" },     { "e3d", 26, "Decay 3" },
        { "e1s", 28, "Sustain 1" },   { "e2s", 29, "Sustain 2" },   { "e3s", 30, "Sustain 3" },
        { "e1r", 32, "Release 1" },   { "e2r", 33, "Release 2" },   { "e3r", 34, "Release 3" },
        { "l1s", 36, "LFO 1" },       { "l2s", 37, "LFO 2" },       { "l3s", 38, "LFO 3" },
        { "xdt", 40, "Delay Time" },  { "xdf", 41, "Delay Feedb" }, { "xdl", 42, "Delay Level" },
        { "xrl", 43, "Reverb Level" }, { "agl", 44, "Arp Gate" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // findParam gives 0 for an id it doesn't know, which is also a valid index; comparing the
        // id makes sure the parameter is really there.
        EXPECT_STREQ (paramDefs()[(size_t) findParam (c.id)].id, c.id);
        EXPECT_EQ (modDestinationForParam (c.id), c.destination);
        EXPECT_EQ (modDestinationChoices().text (c.destination), c.name);
    }

    // No parameter outside the list maps to a destination.
    int mapped = 0;

    for (const auto& def : paramDefs())
        if (modDestinationForParam (def.id) >= 0)
            ++mapped;

    // The loop above proved each listed id, so an equal count means that no other parameter has a
    // destination. A new one needs a row in the list.
    EXPECT_EQ (mapped, (int) std::size (cases));

    // Ids must match whole and in case; a trailing space is enough to miss.
    for (const char* id : { "o1f", "", "DRV", "Drv", "drv " })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (modDestinationForParam (id), -1);
    }
}

TEST (ModMatrix, SourceNames)
{
    // The list ends at 44. A number outside it is shown as digits, so an unknown source in a
    // program still gets a text.
    const struct Case { int source; const char* name; } cases[] {
        { 0, "Off" }, { 21, "LFO1*Wheel" }, { 44, "Offset" }, { 45, "45" }, { -1, "-1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        EXPECT_EQ (modSourceName (c.source), c.name);
    }
}
