/*
 * Checks the table that clipSections() returns against a hand-written copy, then checks the ids
 * inside it and the lookup by key. The ids are resolved through findParam() and paramDefs(), so a
 * renamed parameter shows here. Instances of one section are compared position by position,
 * because copying between them relies on nothing but the position.
 */
#include "ClipSection.h"
#include "ParamDef.h"

#include <gtest/gtest.h>
#include <set>

TEST (ClipSection, TableShape)
{
    // Rows stand in the table's own order. The last column proves the order of instances too:
    // "o3a" must open the third oscillator, not the first.
    const struct Case { const char* key; const char* title; size_t instances, ids; const char* lastInstanceFirstId; } cases[] {
        { "voice", "Voice", 1, 8, "vde" },
        { "osc", "Oscillator", 3, 5, "o3a" },
        { "filter", "Filter (excl. Mix)", 1, 7, "cut" },
        { "fx", "Effects", 1, 10, "xdm" },
        { "delay", "Delay", 1, 4, "xdm" },
        { "reverb", "Reverb", 1, 3, "xrt" },
        { "matrix", "Matrix", 12, 3, "mbs" },
        { "matrices", "Matrices 1-12", 1, 36, "m1s" },
        { "knobs", "Knobs", 1, 7, "knf" },
        { "env", "Envelope", 3, 5, "e3a" },
        { "lfo", "LFO", 3, 3, "l3w" },
        { "ops", "Operators", 1, 6, "g1s" },
        { "arp", "Arpeggiator", 1, 41, "aen" },
        { "keyboard", "Keyboard", 1, 12, "kmi" },
    };

    const auto& sections = clipSections();
    // Must stop the test on a mismatch, as the loop indexes cases by the section's position and a
    // longer table would read past its end.
    ASSERT_EQ (sections.size(), std::size (cases));
    EXPECT_EQ (&sections, &clipSections());

    for (size_t i = 0; i < sections.size(); ++i)
    {
        const auto& c = cases[i];
        const auto& section = sections[i];
        SCOPED_TRACE (c.key);
        EXPECT_STREQ (section.key, c.key);
        EXPECT_STREQ (section.title, c.title);
        ASSERT_EQ (section.instances.size(), c.instances);
        EXPECT_STREQ (section.instances.back().front(), c.lastInstanceFirstId);

        for (const auto& ids : section.instances)
            EXPECT_EQ (ids.size(), c.ids);
    }
}

TEST (ClipSection, EveryIdIsARealParameterOncePerInstance)
{
    for (const auto& section : clipSections())
    {
        for (size_t instance = 0; instance < section.instances.size(); ++instance)
        {
            SCOPED_TRACE (juce::String (section.key) + " " + juce::String ((int) instance));
            // Starts empty for each instance, since sections may share ids: "xdm" opens both "fx"
            // and "delay". Only a repeat within one instance is an error.
            std::set<int> indexes;

            for (const char* id : section.instances[instance])
            {
                const int index = findParam (id);
                EXPECT_STREQ (paramDefs()[(size_t) index].id, id);
                EXPECT_TRUE (indexes.insert (index).second) << id << " repeated";
            }
        }
    }
}

TEST (ClipSection, InstancesKeepOneOrderOfRoles)
{
    // Values copied from one instance are applied to another by position, so the n-th id of every instance
    // must name the same role: the same id apart from the one character that numbers the instance.
    for (const auto& section : clipSections())
    {
        const auto& first = section.instances.front();

        for (size_t instance = 1; instance < section.instances.size(); ++instance)
        {
            SCOPED_TRACE (juce::String (section.key) + " " + juce::String ((int) instance));
            const auto& ids = section.instances[instance];

            for (size_t n = 0; n < ids.size(); ++n)
            {
                const juce::String a (first[n]), b (ids[n]);
                // Equal lengths let the loop below index both ids with the same c.
                ASSERT_EQ (a.length(), b.length());
                int differing = 0;

                for (int c = 0; c < a.length(); ++c)
                    differing += a[c] != b[c] ? 1 : 0;

                // No difference would mean that two instances name one parameter; two would mean
                // another role. "m1s" and "mbs" differ only in their middle character.
                EXPECT_EQ (differing, 1) << a << " / " << b;
            }
        }
    }

    // The loop compares instances only with each other, so the same swap in all of them would
    // pass. This pins one position in "lfo", the eleventh section.
    EXPECT_STREQ (clipSections()[10].instances[0][1], "l1s");   // wave, speed, mode
}

TEST (ClipSection, FindByExactKey)
{
    const auto* osc = findClipSection ("osc");
    ASSERT_NE (osc, nullptr);
    EXPECT_STREQ (osc->key, "osc");
    EXPECT_EQ (osc->instances.size(), 3u);

    // Compares addresses: the lookup points into the shared table, not at a copy.
    EXPECT_EQ (findClipSection ("keyboard"), &clipSections().back());

    // Wrong case, a longer word, an empty key and a mere prefix must all miss.
    for (const char* key : { "Osc", "oscillator", "", "os" })
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (findClipSection (key), nullptr);
    }
}
