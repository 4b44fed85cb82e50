/*
 * Pins the theme colours and the mapping from modulation source numbers to colours as literal ARGB
 * values, so a changed or reordered entry fails here.
 */
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <limits>

TEST (Palette, TheThemeInItsOrder)
{
    const std::array<juce::uint32, 21> expected {
        0xffe8ebef, 0xff4fb3bf, 0xff45c4bc, 0xffd98cb4, 0xffb99fe8, 0xff30353e, 0xff6fb7e9, 0xffa3abb5, 0xff191c21, 0xff16181c, 0xffe8a33d, 0xff2b3038, 0xffd3ab54, 0xff64b4e6, 0xff7c8ff5, 0xff0f1013, 0xffe89a70, 0xff8fc372, 0xff3f4551, 0xff9aa3ae, 0xff22262d
    };

    EXPECT_EQ (Palette::all, expected);
}

TEST (Palette, ModulationSourceColoursByGroup)
{
    struct Case
    {
        int source;
        juce::uint32 expected;
    };

    // Both ends of each group are sampled: 0-7, 8-11, 12-17, 18-35, 36-40, 41-43 and 44 alone.
    // Numbers outside 0..44, down to the smallest int, fall back to the colour of the first group.
    const Case cases[] = {
        { 0, 0xff64b4e6 },
        { 7, 0xff64b4e6 },
        { 8, 0xffd98cb4 },
        { 11, 0xffd98cb4 },
        { 12, 0xffe89a70 },
        { 17, 0xffe89a70 },
        { 18, 0xffb99fe8 },
        { 35, 0xffb99fe8 },
        { 36, 0xffd3ab54 },
        { 40, 0xffd3ab54 },
        { 41, 0xff45c4bc },
        { 43, 0xff45c4bc },
        { 44, 0xffa3abb5 },
        { 45, 0xff64b4e6 },
        { -1, 0xff64b4e6 },
        { std::numeric_limits<int>::min(), 0xff64b4e6 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (mmod::modSourceColour (c.source), c.expected) << "source " << c.source;
}
