/*
 * Runs the editor's tab copy on randomized parts and compares every value of both parts with what
 * is expected. Part 1 is the current one, so part 0 must never change. Where a copy should happen,
 * a second processor works out the expected values; elsewhere part 1 must stay as it was too.
 */
#include "ClipSection.h"
#include "EditorRig.h"
#include "RandomPatch.h"

#include <gtest/gtest.h>

namespace
{
    std::vector<int> valuesOf (SorvaneProcessor& processor, int part)
    {
        std::vector<int> values;

        for (int index = 0; index < numParams; ++index)
            values.push_back (processor.getParam (part, index));

        return values;
    }
} // namespace

TEST (CopyTab, CopiesOneInstanceOntoAnotherInTheCurrentPartOnly)
{
    struct Case
    {
        const char* key;
        int from, to, firmware;
        bool copies;
    };

    // The refused rows cover a section that takes no copies, instances outside 0 to 2 on either
    // side, and unknown or empty keys.
    const Case cases[] {
        { "lfo", 0, 2, 3, true },
        { "osc", 0, 2, 3, true },
        { "env", 1, 0, 3, true },
        { "osc", 2, 0, 2, true },
        { "lfo", 1, 1, 3, true },
        { "ops", 0, 1, 3, false },
        { "lfo", 3, 0, 3, false },
        { "lfo", 0, 3, 3, false },
        { "lfo", -1, 0, 3, false },
        { "lfo", 0, -1, 3, false },
        { "nope", 0, 1, 3, false },
        { "", 0, 1, 3, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " " + juce::String (c.from) + " -> " + juce::String (c.to) + " fw " + juce::String (c.firmware));
        EditorRig rig;
        ProcessorRig reference;
        rig.processor.firmwareVersion = c.firmware;
        reference.processor.firmwareVersion = c.firmware;

        // The fixed seed repeats the same programs on each run, and one generator serves both
        // parts, so they draw different numbers.
        juce::Random random (42);
        for (int part = 0; part < 2; ++part)
            rig.processor.loadProgram (part, randomizeProgram (Program(), 1.0f, random), false);

        rig.editor->selectPart (1);
        auto expectedA = valuesOf (rig.processor, 0);
        auto expectedB = valuesOf (rig.processor, 1);

        // Only copying rows look up the section, so the unknown keys never reach this dereference.
        if (c.copies)
        {
            const auto& instances = findClipSection (c.key)->instances;
            const auto& from = instances[(size_t) c.from];
            const auto& to = instances[(size_t) c.to];

            // What the user would get by setting the value by hand, snapped for the firmware.
            for (size_t i = 0; i < from.size(); ++i)
            {
                reference.processor.setParam (0, findParam (to[i]), expectedB[(size_t) findParam (from[i])]);
                expectedB[(size_t) findParam (to[i])] = reference.processor.getParam (0, findParam (to[i]));
            }
        }

        rig.editor->copyTab (c.key, c.from, c.to);
        EXPECT_EQ (valuesOf (rig.processor, 0), expectedA);
        EXPECT_EQ (valuesOf (rig.processor, 1), expectedB);
    }
}
