#pragma once

#include <juce_core/juce_core.h>
#include <array>

/** Byte counts of a program message: firmware 3 and firmware 2. */
constexpr int programSysExSize = 216;
constexpr int legacyProgramSysExSize = 176;

/** Where both layouts keep the program name: one byte per character. */
constexpr int programNameOffset = 8;
constexpr int programNameLength = 8;

/** The first eight bytes of a firmware-3 program message: SysEx start, maker 00 21 22, device 4D 02,
    part 3 (no part) and layout 0x30. */
extern const std::array<juce::uint8, 8> programSysExHeader;

/** The synth's own INIT program as firmware 2 writes it (part 3); every new Program is decoded from it. */
extern const std::array<juce::uint8, legacyProgramSysExSize> initProgramSysEx;

/** True when the bytes are one whole program message of the expected size (216 or 176): our header, a part
    byte of 1 to 3, F7 at the end and nothing but data bytes in between. The layout byte is not examined.
    Called on the audio and MIDI input threads: reads only the given bytes, never allocates or locks. */
bool isProgramSysEx (const juce::uint8* data, int size, int expectedSize) noexcept;

/** True for a whole program message of either layout: what the synth sends as a program dump. */
bool isProgramDump (const juce::uint8* data, int size) noexcept;

/** Writes a name into bytes 8 to 15 of a program message, as the synth shows names: padded with spaces to eight
    characters and cut there; control characters become spaces and anything past 'z' becomes 'z', so no NUL or
    other control byte is ever stored. A character beyond 7-bit ASCII keeps its low seven bits under the same
    rule. */
void writeProgramName (juce::uint8* data, const juce::String& name) noexcept;

/** The name in bytes 8 to 15 of a program message: each byte one character, cut at a zero byte, trailing
    white space removed. Empty when the message is too short to hold a name and its closing byte. */
juce::String programNameFromSysEx (const juce::uint8* data, int size);
