#pragma once

#include <array>

/** A route of the idle benchmarks: modulation source, destination, and amount (-99 to 99). */
struct BenchmarkRoute
{
    int source, destination, amount;
};

/** Six routes of part A, two of them to one knob, so that rings stack as they do in a busy program. */
inline constexpr std::array<BenchmarkRoute, 6> benchmarkRoutes { {
    { 12, 13, 40 },
    { 18, 13, -60 },
    { 1, 2, 25 },
    { 36, 14, 99 },
    { 5, 18, -99 },
    { 44, 5, 10 },
} };
