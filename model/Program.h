#pragma once

#include "ParamDef.h"
#include "ProgramSysEx.h"

#include <array>
#include <vector>

/** A program as the plug-in holds it: a name and one raw value per entry of paramDefs(), in table order,
    always in firmware-3 numbering. */
struct Program
{
    /** A new program is the synth's INIT program (initProgramSysEx decoded), not the table defaults. */
    Program();

    juce::String name;
    std::vector<int> values;

    /** Decodes a 216- or 176-byte program message; false, leaving the program as it was, for anything else.
        A 216-byte message keeps the values it does not carry ("fcv"); a 176-byte one starts from the
        table defaults and converts firmware-2 numbering. */
    bool fromSysEx (const juce::uint8* data, int size);

    /** The 216-byte message. part 0 writes part A, 1 part B, anything else "no part" (files, banks). */
    std::array<juce::uint8, programSysExSize> toSysEx (int part) const;

    /** The 176-byte message for a firmware-2 synth, values converted to its numbering and ranges. */
    std::vector<juce::uint8> toLegacySysEx (int part) const;

    /** The message for a synth of the given firmware generation: 176 bytes for 2, 216 otherwise. */
    std::vector<juce::uint8> toSysExFor (int firmware, int part) const;

    /** The value of current table entry index; the entry's default when values holds none for it. */
    int valueAt (int index) const noexcept;
};
