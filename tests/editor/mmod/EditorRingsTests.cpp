#include "EditorRig.h"
#include "ModViewSupport.h"
#include "mmod/RoutesView.h"
#include "ui/Knob.h"
#include "ui/KnobGeometry.h"

#include <gtest/gtest.h>

namespace
{
    template <typename Wanted>
    Wanted* findDescendant (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<Wanted*> (child))
                return found;

            if (auto* found = findDescendant<Wanted> (*child))
                return found;
        }

        return nullptr;
    }

    ui::Knob* knobFor (const EditorRig& rig, int destination)
    {
        for (auto& [knob, d] : rig.modKnobs())
            if (d == destination)
                return knob;

        return nullptr;
    }
} // namespace

TEST (EditorRings, RingsSitAroundTheEditorsKnobsAndFollowTheirPage)
{
    EditorRig rig;
    auto* overlay = dynamic_cast<mmod::RingOverlay*> (rig.ringOverlay());
    auto* cutoffKnob = knobFor (rig, 13);
    auto* lfo2Knob = knobFor (rig, 37); // on the second page of the LFO section
    ASSERT_TRUE (overlay != nullptr && cutoffKnob != nullptr && lfo2Knob != nullptr);

    setRoute (rig.processor, 0, 0, 12, 13, 40);
    setRoute (rig.processor, 0, 1, 1, 13, -20);
    setRoute (rig.processor, 0, 2, 3, 37, 10);

    const auto rings = overlay->collectRings();
    ASSERT_EQ (rings.size(), 2u) << "the second LFO page is hidden";
    const auto centre = rig.page().getLocalPoint (cutoffKnob, ui::knobRingCentre (*cutoffKnob));
    EXPECT_EQ (rings[0].centre, centre);
    EXPECT_FLOAT_EQ (rings[0].radius, ui::knobRingRadius (*cutoffKnob) + 4.0f);
    EXPECT_FLOAT_EQ (rings[1].radius, ui::knobRingRadius (*cutoffKnob) + 8.5f);

    // A drop onto the knob adds the route through the editor, and the list shows it at once.
    auto* routes = findDescendant<mmod::RoutesView> (rig.page());
    ASSERT_TRUE (routes != nullptr);
    routes->rebuild();
    rig.editor->addModRoute (5, 13);
    EXPECT_EQ (routes->getRows().size(), 4u);
}

TEST (EditorRings, TheEditorsPollKeepsTheRoutesListInStep)
{
    EditorRig rig;
    auto* routes = findDescendant<mmod::RoutesView> (rig.page());
    ASSERT_TRUE (routes != nullptr);
    rig.poll (100);
    ASSERT_TRUE (routes->getRows().empty());

    // Host automation, which nothing announces: the routes list finds it on its own within its 100 ms, a few of
    // the editor's polls however late a busy machine runs them.
    const auto shownWithinAFewPolls = [&] (size_t rows)
    {
        const auto before = rig.pollCount();
        pumpMessagesUntil ([&]
                           {
                               return routes->getRows().size() == rows;
                           });
        EXPECT_LE (rig.pollCount() - before, 10);
        return routes->getRows().size() == rows;
    };

    setRoute (rig.processor, 0, 0, 12, 13, 40);
    ASSERT_TRUE (shownWithinAFewPolls (1));
    EXPECT_EQ (routes->getRows().front()->route.source, 12);

    rig.processor.setParam (0, modSlotParams()[0].source, 0);
    EXPECT_TRUE (shownWithinAFewPolls (0));
}
