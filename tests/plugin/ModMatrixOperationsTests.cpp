/*
 * Runs the modulation matrix calls of a processor under firmware 2 and firmware 3, building a new
 * rig for each so that no slot carries over. Slots are written directly through setParam, then
 * findOrAddRoute is asked for a route and activeRoutes shows which slots count as used. Firmware 3
 * offers more sources, destinations and slots, so many expectations depend on the firmware number.
 */
#include "ModMatrix.h"
#include "ProcessorRig.h"

namespace
{
    void fillSlots (SorvaneProcessor& p, int count)
    {
        for (int slot = 0; slot < count; ++slot)
            p.setParam (0, modSlotParams()[(size_t) slot].source, 1);
    }
}

TEST (ModMatrixOperations, RoutesWithinTheFirmwaresLimits)
{
    const int arpSeq = 36, lag = 41, shapes = 8, pitch = 1;

    for (int firmware : { 2, 3 })
    {
        SCOPED_TRACE ("firmware " + juce::String (firmware));
        ProcessorRig rig;
        auto& p = rig.processor;
        p.firmwareVersion = firmware;

        EXPECT_TRUE (p.isModSourceAllowed (0));
        EXPECT_EQ (p.isModSourceAllowed (arpSeq), firmware == 3);
        EXPECT_TRUE (p.isModSourceAllowed (lag));
        EXPECT_EQ (p.isModDestinationAllowed (shapes), firmware == 3);

        EXPECT_EQ (p.findOrAddRoute (0, arpSeq, pitch), firmware == 3 ? 0 : -1);
        if (firmware == 2)
            EXPECT_TRUE (p.activeRoutes (0).empty()) << "a refused route leaves the matrix alone";

        // Under firmware 3 the arp route above took slot 0, under firmware 2 nothing did. Clearing
        // its source gives both runs the same start: slot 0 free, slot 2 occupied. The next two
        // new routes must then fill slots 0 and 1, around the used one.
        p.setParam (0, modSlotParams()[0].source, 0);
        p.setParam (0, modSlotParams()[2].source, 5);
        EXPECT_EQ (p.findOrAddRoute (0, lag, pitch), 0);
        p.setParam (0, modSlotParams()[0].amount, 100);
        EXPECT_EQ (p.findOrAddRoute (0, lag, pitch), 0) << "an existing route is found, not changed";
        EXPECT_EQ (p.getParam (0, modSlotParams()[0].amount), 100);
        EXPECT_EQ (p.findOrAddRoute (0, 3, 13), 1) << "the first free slot";

        auto routes = p.activeRoutes (0);
        ASSERT_EQ (routes.size(), 3u);
        EXPECT_EQ (routes[1].slot, 1);
        EXPECT_EQ (routes[1].source, 3);
        EXPECT_EQ (routes[1].destination, 13);
        // The test never sets an amount for slot 1, so 50 is what a newly added route carries.
        EXPECT_EQ (routes[1].amount, 50);
        EXPECT_EQ (routes[2].slot, 2);
    }
}

TEST (ModMatrixOperations, FullMatrix)
{
    for (int firmware : { 2, 3 })
    {
        SCOPED_TRACE ("firmware " + juce::String (firmware));
        ProcessorRig rig;
        auto& p = rig.processor;
        p.firmwareVersion = firmware;

        fillSlots (p, 10);
        // Index 11 is taken while index 10 stays free, leaving one gap beyond the first ten slots.
        // Firmware 3 fills that gap and reaches 12 routes; firmware 2 finds no room and returns
        // -1. The last call finds the matrix full in both cases.
        p.setParam (0, modSlotParams()[11].source, 4);

        EXPECT_EQ (p.findOrAddRoute (0, 2, 3), firmware == 2 ? -1 : 10);
        EXPECT_EQ (p.activeRoutes (0).size(), firmware == 2 ? 10u : 12u) << "slots 11 and 12 exist only on firmware 3";
        EXPECT_EQ (p.findOrAddRoute (0, 2, 4), -1);
    }
}
