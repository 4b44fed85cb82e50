#pragma once

#include "LibraryChange.h"

/**
    Programs a full bank had no room for, kept beside the settings file as a bank file Load takes back
    ("Sorvane-bank1-full.MM2-BANK.syx", then "...-full(2)..."). They are written before the settings file no longer
    holds the changes that brought them, and removed again when its replace fails: a failure or an end in between
    leaves them in both places, never in neither. Nothing here holds a thread or waits.
*/
namespace RefusedPrograms
{
    /** What a change found no room for. */
    struct Refused
    {
        int bank = 0;
        std::vector<ProgramBytes> programs;
    };

    /** ... and the bank file that holds them. */
    struct Written
    {
        int bank = 0;
        size_t programs = 0;
        juce::File file;
        bool madeNow = true; // else a bank file already there held exactly these programs: a killed process wrote it
    };

    /** Writes a bank file for each bank that refused programs, into written; empty, or why one couldn't be written.
        A bank file there that holds exactly these programs is taken instead, never changed: a process ended after
        writing it and before the settings file's replace, and a second copy would double them at a Load. */
    juce::String write (const juce::File& settings, const std::vector<Refused>& refused, std::vector<Written>& written);

    /** Takes back the files made when the settings file couldn't be replaced: its changes wait, and make them
        again. */
    void remove (const std::vector<Written>& written);

    /** What the status line says of a bank file written, which the user must act on. */
    juce::String told (const LibraryContent& content, const Written& written);
} // namespace RefusedPrograms
