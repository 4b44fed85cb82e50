#pragma once

/** One modulation route in use in a part's matrix. */
struct ModRoute
{
    int slot = 0;           // 0 to 11, in slot-table order
    int source = 0;         // never 0 in a route
    int destination = 0;
    int amount = 0;         // -99 to +99: the amount parameter's raw value minus 128
};
