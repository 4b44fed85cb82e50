#pragma once

#include "ProgramSysEx.h"

#include <array>
#include <vector>

/** One program of a librarian bank. */
struct ProgramEntry
{
    std::array<juce::uint8, programSysExSize> data {};  // a firmware-3 program message: name in bytes 8-15, category in byte 16
    bool selected = false;                              // never stored
};

/** A librarian bank: a named list of programs and the selection made on it. */
struct Bank
{
    juce::String name;
    std::vector<ProgramEntry> entries;
    int anchor = -1;    // the entry a Shift-click range starts from, -1 = none; never stored

    /** A click on an entry: range (Shift) selects from the anchor to it, toggle (Ctrl) flips it, a plain
        click selects it alone. False, changing nothing, when the index is not an entry of the bank; an
        anchor left behind by a bank that has since shrunk counts as no anchor. */
    bool select (int index, bool toggle, bool range);

    void clearSelection();

    /** The bank file's bytes: the stored messages as they are, or for firmware 2 each one re-encoded in the
        176-byte layout with no part (an entry that does not decode is written as it is). */
    juce::MemoryBlock toSysEx (int firmware) const;
};

/** Appends every program message found in the bytes of a program or bank file to target and returns how
    many: 216-byte messages are copied as they are, 176-byte ones are converted to 216 bytes with no part,
    and bytes that begin no whole, valid message (see isProgramSysEx) are skipped one at a time. */
int parseSysExPrograms (const juce::uint8* data, int size, std::vector<ProgramEntry>& target);
