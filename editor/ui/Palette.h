/*
 * Names the theme's colours as compile-time constants and declares the lookup from a modulation
 * source number to one of them. Every colour is opaque, with ff in its top byte. A new colour must
 * also go into the array below, whose size of 21 is written out by hand.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The editor's one dark theme: 32-bit ARGB colours that every painter names directly. */
struct Palette
{
    static constexpr juce::uint32 textPrimary = 0xffe8ebef;
    static constexpr juce::uint32 partB = 0xff4fb3bf;
    // Sources 41 to 43.
    static constexpr juce::uint32 accentOperators = 0xff45c4bc;
    // Sources 8 to 11.
    static constexpr juce::uint32 accentEffects = 0xffd98cb4;
    // Sources 18 to 35.
    static constexpr juce::uint32 accentLfo = 0xffb99fe8;
    static constexpr juce::uint32 panelOutline = 0xff30353e;
    // Fills a ticked box and draws a knob's value arc.
    static constexpr juce::uint32 valueColour = 0xff6fb7e9;
    static constexpr juce::uint32 textSecondary = 0xffa3abb5;
    static constexpr juce::uint32 controlBackground = 0xff191c21;
    static constexpr juce::uint32 windowTop = 0xff16181c;
    static constexpr juce::uint32 partA = 0xffe8a33d;
    static constexpr juce::uint32 panelAlt = 0xff2b3038;
    // Sources 36 to 40.
    static constexpr juce::uint32 accentArpeggiator = 0xffd3ab54;
    // Also the fallback of modSourceColour, for negative and unknown numbers.
    static constexpr juce::uint32 accentOscillator = 0xff64b4e6;
    static constexpr juce::uint32 accentModulation = 0xff7c8ff5;
    // Drawn as the tick on valueColour, so the two need strong contrast.
    static constexpr juce::uint32 inkDark = 0xff0f1013;
    // Sources 12 to 17.
    static constexpr juce::uint32 accentEnvelope = 0xffe89a70;
    static constexpr juce::uint32 accentFilter = 0xff8fc372;
    static constexpr juce::uint32 outline = 0xff3f4551;
    // Not what modSourceColour returns for an unknown source; that is accentOscillator.
    static constexpr juce::uint32 accentDefault = 0xff9aa3ae;
    static constexpr juce::uint32 panelBackground = 0xff22262d;

    /** All of them, in the theme's order. */
    static constexpr std::array<juce::uint32, 21> all {
        textPrimary,
        partB,
        accentOperators,
        accentEffects,
        accentLfo,
        panelOutline,
        valueColour,
        textSecondary,
        controlBackground,
        windowTop,
        partA,
        panelAlt,
        accentArpeggiator,
        accentOscillator,
        accentModulation,
        inkDark,
        accentEnvelope,
        accentFilter,
        outline,
        accentDefault,
        panelBackground
    };
};

namespace mmod
{
    /** The colour of a modulation source, by the group its number falls in (envelopes, LFOs, ...). */
    juce::uint32 modSourceColour (int source);
} // namespace mmod
