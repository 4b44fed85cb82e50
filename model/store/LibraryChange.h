#pragma once

#include "BankEditing.h"
#include "LibraryContent.h"

#include <variant>

/** A program as the user saw it: its whole stored message. */
using ProgramBytes = std::array<juce::uint8, programSysExSize>;

/*
    The changes of banks and clipboards, as data. Each is made twice: where the user made it, so that it shows at
    once, and by the store's thread on what the settings file holds when it is written, which may be after another
    process changed it, or at the next start when it had to be kept beside the file. So each names what the user
    acted on by what they saw: a bank by its index, a program by its bytes, a drop by the banks it was made on.
    Everything in one may come from a file: it is checked where it is made.
*/
namespace LibraryChanges
{
    /** Programs added at the end of a bank: received from the synth, or found in a file (fileName), whose name an
        empty bank takes. */
    struct AddPrograms
    {
        int bank = 0;
        std::vector<ProgramBytes> programs;
        juce::String fileName;
    };

    struct RenameBank
    {
        int bank = 0;
        juce::String name;
    };

    struct ClearBank
    {
        int bank = 0;
    };

    struct SortBank
    {
        int bank = 0;
        BankOrder order = BankOrder::byName;
    };

    /** The program shown with these bytes at this index, wherever it is now. */
    struct RenameProgram
    {
        int bank = 0, index = 0;
        ProgramBytes shown {};
        juce::String name;
    };

    struct SetProgramCategory
    {
        int bank = 0, index = 0;
        ProgramBytes shown {};
        int category = 0;
    };

    /** The programs at these indexes of source, dropped into target, only while both banks hold the programs they
        held when the user dropped (their fingerprints). */
    struct DropSelection
    {
        int source = 0, target = 0, dropIndex = -1;
        bool copy = false;
        std::vector<int> selected;
        juce::uint64 sourceSeen = 0, targetSeen = 0;
    };

    struct StoreClipSlot
    {
        juce::String section;
        int slot = 0;
        std::vector<int> values;
    };

    struct RenameClipSlot
    {
        juce::String section;
        int slot = 0;
        juce::String name;
    };

    struct ImportClipboards
    {
        juce::String json;
    };

    struct ResetClipboards
    {
    };

    /** Whole values of the settings file, as an earlier version kept them at close. */
    struct SetStoredValues
    {
        SettingsValues values;
    };
} // namespace LibraryChanges

using LibraryChange = std::variant<LibraryChanges::AddPrograms,
                                   LibraryChanges::RenameBank,
                                   LibraryChanges::ClearBank,
                                   LibraryChanges::SortBank,
                                   LibraryChanges::RenameProgram,
                                   LibraryChanges::SetProgramCategory,
                                   LibraryChanges::DropSelection,
                                   LibraryChanges::StoreClipSlot,
                                   LibraryChanges::RenameClipSlot,
                                   LibraryChanges::ImportClipboards,
                                   LibraryChanges::ResetClipboards,
                                   LibraryChanges::SetStoredValues>;

/** What making a change came to. */
struct ChangeOutcome
{
    bool changed = false;
    juce::String note; // what the user is told: the program it named is gone, the bank is full; empty = nothing

    /** The programs an add or a drop would have put in a bank that had no room for them: the store keeps them in a
        bank file of their own rather than losing them. */
    int fullBank = -1;
    std::vector<ProgramBytes> notAdded;
};

/** Makes the change on the content. One that names no bank, program or slot of it changes nothing. */
ChangeOutcome applyChange (const LibraryChange& change, LibraryContent& content);

/** The settings file's keys whose values the change may alter: fixed by what it names, whatever it finds. */
std::vector<juce::String> keysOf (const LibraryChange& change);

/** A fingerprint of a bank's programs, which another process's change of them alters. */
juce::uint64 bankFingerprint (const Bank& bank);

/** Where the program shown with these bytes at this index is now: that index when it still holds them, else the first
    entry that does; -1 when none does. */
int findShownProgram (const Bank& bank, int index, const ProgramBytes& shown);
