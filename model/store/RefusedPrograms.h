#pragma once

#include "LibraryChange.h"

/**
    Programs a full bank had no room for, kept beside the settings file as a bank file Load takes back
    ("Sorvane-bank1-full.MM2-BANK.syx", then "...-full(2)..."). Each write's programs go to files of their own,
    however equal they are to programs refused before: a run of INIT programs received into a full bank is as many
    programs in bank files. They are written before the settings file no longer holds the changes that brought them,
    and removed again when its replace fails: a failure or an end in between leaves them in both places, never in
    neither. Nothing here holds a thread or waits.
*/
namespace RefusedPrograms
{
    /** What a change found no room for. */
    struct Refused
    {
        int bank = 0;
        std::vector<ProgramBytes> programs;

        // The kept file whose changes brought them (KeptChanges::Kept), or none: changes of this session.
        juce::String keptId;
        juce::int64 keptOrder = 0;
    };

    /** ... and the bank file that holds them. */
    struct Written
    {
        int bank = 0;
        size_t programs = 0;
        juce::File file;
        bool madeNow = true; // else a start killed before its replace wrote it for the same kept file
    };

    /** Writes a bank file for each bank that refused programs of this session, and for each kept file and bank that
        refused programs of that kept file, into written; empty, or why one couldn't be written. A bank file that a
        start wrote for the same kept file and bank is taken instead, never changed: that start ended before the
        settings file's replace, its kept file is made again, and a second copy would double the programs at a
        Load. */
    juce::String write (const juce::File& settings, const std::vector<Refused>& refused, std::vector<Written>& written);

    /** Takes back the files made when the settings file couldn't be replaced: its changes wait, and make them
        again. */
    void remove (const std::vector<Written>& written);

    /** What the status line says of a bank file written, which the user must act on. */
    juce::String told (const LibraryContent& content, const Written& written);
} // namespace RefusedPrograms
