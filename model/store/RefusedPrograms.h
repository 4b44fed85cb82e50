#pragma once

#include "KeptFiles.h"

#include <array>
#include <map>
#include <optional>
#include <set>

/**
    Programs a full bank had no room for, kept beside the settings file as bank files that Load takes back
    ("Sorvane-bank1-full.MM2-BANK.syx", then "...-full(2)..."), however equal they are to programs refused before.

    This session's go to one file a bank, which grows with each refusal: written whole again and put in place in one
    step, so that a kill leaves it with the programs it had, or with the new ones too. One that someone else changed
    or removed since is theirs, and the next refusal starts another; so does one that would hold more than a bank
    takes back.

    A kept file's go to files of its own, which the kept file names before they are written (KeptChanges::BankFile):
    a start killed before the settings file's replace makes the kept file again, and the next start knows those files
    by what they hold. It takes one that holds what it would write, removes one that holds what the kill left where
    its programs now fit or differ, and leaves one that someone changed alone.

    All is written before the settings file no longer holds the changes that brought them: a failure or an end in
    between leaves them in both places, never in neither. Where no bank file can be written, they are kept for the
    next start in a kept file of their own instead, so that they hold up none of the other changes.

    The store's thread only, under the settings lock.
*/
class RefusedPrograms
{
public:
    explicit RefusedPrograms (const juce::File& settingsFile);

    /** What a change found no room for. */
    struct Refused
    {
        int bank = 0;
        std::vector<ProgramBytes> programs;

        // The kept file whose changes brought them (KeptChanges::Kept), or none: changes of this session.
        juce::String keptId;
        juce::int64 keptOrder = 0;
    };

    /** Puts them beside the settings file before its replace, and has each of the kept files the write makes name
        what is written for it, or what is left of its files. Empty, or why they couldn't be kept anywhere: that
        holds the write up. */
    juce::String write (const std::vector<Refused>& refused, std::vector<KeptFiles::Found>& kept);

    /** The settings file was replaced: what the status line says of each file written, which the user must act
        on. */
    juce::StringArray settingsWritten (const LibraryContent& content);

    /** Its replace failed, and the changes wait: what this session's changes put beside it is taken back, since
        they will refuse the same programs again. A kept file's bank files stay, named in it. */
    void settingsNotWritten();

    /** The bank file of this number: "...-full" is 1, "...-full(2)" 2 ... */
    juce::File bankFile (int bank, int number) const;

    /** The most programs a file of this session's takes: what a bank takes back at a Load. */
    static constexpr size_t maxFileBytes = maxBankPrograms * (size_t) programSysExSize;

private:
    /** This session's file of a bank. */
    struct Growing
    {
        int number = 0;
        juce::MemoryBlock bytes; // what it holds, as this store wrote it
        size_t saved = 0; // of those, the bytes of changes that the settings file no longer holds
    };

    /** What the status line is told of. */
    struct Written
    {
        int bank = 0;
        size_t programs = 0;
        juce::File file;
        juce::String whyNoBankFile; // not empty: file is a kept file for the next start
    };

    using Taken = std::map<int, std::set<int>>; // the numbers of bank files there, or written by this write

    juce::String writeSession (int bank, const std::vector<ProgramBytes>& programs, Taken& taken);
    juce::String writeKept (KeptFiles::Found& found, const std::map<int, std::vector<ProgramBytes>>& byBank, Taken& taken);
    bool keepInstead (int bank, const std::vector<ProgramBytes>& programs, const juce::String& why);
    int freeNumber (int bank, Taken& taken) const;
    int numberOf (int bank, const juce::String& fileName) const;
    juce::String stemOf (int bank) const;

    const juce::File settings;
    std::array<std::optional<Growing>, 3> growing;
    std::vector<Written> written; // by the last write
    std::vector<juce::File> keptInstead; // by the last write
};
