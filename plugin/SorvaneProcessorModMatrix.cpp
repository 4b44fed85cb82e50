/*
 * Keeps a part's modulation routes in its host parameters, where source 0 marks a slot as free.
 * Listing and adding share one slot limit that depends on the firmware. Adding checks both values,
 * looks for the pair among the active routes, and only then fills a free slot through setParam.
 */
#include "SorvaneProcessor.h"

#include "LegacyConversion.h"
#include "ModAmount.h"
#include "ModMatrix.h"

namespace
{
    constexpr int newRouteAmount = modAmountZero + 50;
}

// Firmware 2 has only the first ten slots, and fewer sources and destinations.
int SorvaneProcessor::usableModSlots() const
{
    return firmwareVersion.load() == 2 ? 10 : numModSlots;
}

bool SorvaneProcessor::isModSourceAllowed (int source) const
{
    // Converting to 0 means firmware 2 has no counterpart, so only source 0 itself may give that
    // result.
    return firmwareVersion.load() != 2 || source == 0 || currentToLegacyValue ("m1s", source) != 0;
}

bool SorvaneProcessor::isModDestinationAllowed (int destination) const
{
    return firmwareVersion.load() != 2 || destination == 0 || currentToLegacyValue ("m1d", destination) != 0;
}

std::vector<ModRoute> SorvaneProcessor::activeRoutes (int part) const
{
    std::vector<ModRoute> routes;
    auto& slots = modSlotParams();

    for (int slot = 0; slot < usableModSlots(); ++slot)
    {
        auto& params = slots[(size_t) slot];

        // Stored amounts are offset by modAmountZero; a stored modAmountZero + 50 is listed as
        // +50.
        if (const auto source = getParam (part, params.source); source != 0)
            routes.push_back ({ slot, source, getParam (part, params.destination), getParam (part, params.amount) - modAmountZero });
    }

    return routes;
}

int SorvaneProcessor::findOrAddRoute (int part, int source, int destination)
{
    if (! isModSourceAllowed (source) || ! isModDestinationAllowed (destination))
        return -1;

    // An existing route keeps its amount.
    for (auto& route : activeRoutes (part))
        if (route.source == source && route.destination == destination)
            return route.slot;

    auto& slots = modSlotParams();

    for (int slot = 0; slot < usableModSlots(); ++slot)
    {
        auto& params = slots[(size_t) slot];

        if (getParam (part, params.source) != 0)
            continue;

        // The source goes in last: the route only comes alive once its destination and amount are set.
        setParam (part, params.destination, destination);
        setParam (part, params.amount, newRouteAmount);
        setParam (part, params.source, source);
        return slot;
    }

    // Every usable slot has a source; nothing was written.
    return -1;
}
