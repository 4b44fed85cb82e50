#include "EditorRig.h"
#include "ModMatrix.h"
#include "RepaintCounter.h"

#include <gtest/gtest.h>

TEST (EditorIdle, ThePollRepaintsNothingUnchangedAndATabWhenItsRouteDotAppears)
{
    // The counts outlive the editor, whose controls still ask for repaints while it closes.
    std::vector<int> widgetRepaints, tabRepaints;
    EditorRig rig;
    rig.poll (100);
    widgetRepaints.resize (rig.boundWidgets().size());
    tabRepaints.resize (rig.tabButtons().size());

    for (size_t i = 0; i < widgetRepaints.size(); ++i)
        dynamic_cast<juce::Component*> (rig.boundWidgets()[i])->setCachedComponentImage (new RepaintCounter (widgetRepaints[i]));

    for (size_t i = 0; i < tabRepaints.size(); ++i)
        rig.tabButtons()[i]->setCachedComponentImage (new RepaintCounter (tabRepaints[i]));

    // Installing a counter repaints once.
    std::fill (widgetRepaints.begin(), widgetRepaints.end(), 0);
    std::fill (tabRepaints.begin(), tabRepaints.end(), 0);

    rig.poll (400);
    EXPECT_EQ (std::accumulate (widgetRepaints.begin(), widgetRepaints.end(), 0), 0);
    EXPECT_EQ (std::accumulate (tabRepaints.begin(), tabRepaints.end(), 0), 0);

    // Envelope 2's attack becomes a destination: its tab, not shown, gets its dot at the next check.
    auto envTabs = rig.tabsOf (rig.section ("Envelope"));
    ASSERT_GE (rig.processor.findOrAddRoute (0, 1, modDestinationForParam ("e2a")), 0);
    rig.poll (400);

    for (size_t i = 0; i < tabRepaints.size(); ++i)
        EXPECT_EQ (tabRepaints[i] > 0, rig.tabButtons()[i] == envTabs[1]) << i;
}
