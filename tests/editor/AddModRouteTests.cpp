/*
 * Adds modulation routes through the editor and checks which ones it refuses, and how. A full
 * matrix brings a warning that names the slot count, while a source the firmware lacks is dropped
 * silently.
 */
#include "EditorRig.h"
#include "EditorTexts.h"
#include "FakeDialogs.h"

#include <gtest/gtest.h>

TEST (AddModRoute, AddsToTheCurrentPartUntilTheFirmwaresSlotsAreFullThenSaysSo)
{
    for (auto [firmware, slots] : { std::pair { 3, 12 }, std::pair { 2, 10 } })
    {
        SCOPED_TRACE (firmware);
        EditorRig rig (2000, firmware);
        FakeDialogs dialogs;
        rig.editor->selectPart (1);

        int destination = 1;

        // The processor's own route count ends the loop, and the limit of 100 stops it if routes
        // are no longer added.
        while ((int) rig.processor.activeRoutes (1).size() < slots)
        {
            ASSERT_LT (destination, 100);

            if (rig.processor.isModDestinationAllowed (destination))
                rig.editor->addModRoute (1, destination);

            ++destination;
        }

        EXPECT_TRUE (rig.processor.activeRoutes (0).empty());
        EXPECT_TRUE (dialogs.log.isEmpty());

        // Moves on to an allowed destination, so that only the full matrix can be the reason for
        // the refusal.
        while (! rig.processor.isModDestinationAllowed (destination))
            ++destination;

        rig.editor->addModRoute (1, destination);
        EXPECT_EQ (dialogs.log, juce::StringArray ("notify (warning): " + EditorTexts::matrixBoxTitle + ": " + EditorTexts::matrixFull (slots)));
        EXPECT_EQ ((int) rig.processor.activeRoutes (1).size(), slots);
    }
}

TEST (AddModRoute, ASourceTheFirmwareLacksIsDroppedWithoutAWord)
{
    EditorRig rig (2000, 2);
    FakeDialogs dialogs;
    int source = 1;

    while (rig.processor.isModSourceAllowed (source))
        ASSERT_LT (++source, 45) << "firmware 2 lacks some sources";

    rig.editor->addModRoute (source, 1);
    EXPECT_TRUE (rig.processor.activeRoutes (0).empty());
    EXPECT_TRUE (dialogs.log.isEmpty());
}
