#pragma once

#include "KeptChanges.h"

/**
    The kept files beside the settings file as the store's thread handles them under the lock (KeptChanges is their
    form): a starting store finds them and makes their changes, the settings file's record names those a write made,
    so that none is made twice, and each goes once a write holds it. What still waits when a store closes becomes a
    new one. Nothing here holds a thread or waits: each call looks at the disk once and says what it found.
*/
namespace KeptFiles
{
    /** The settings file's key that names the kept files whose changes it holds: one that couldn't be removed after
        its changes were written, or whose process ended first, is never made twice. */
    inline const juce::String recordKey ("keptChangesTakenIn");

    /** A kept file whose changes the next write holds. */
    struct Found
    {
        juce::File file;
        KeptChanges::Kept kept;
    };

    /** What a look at the kept files found. */
    struct Look
    {
        std::vector<Found> toMake; // in the order they were kept
        bool more = false; // more kept files wait than one write takes in
        juce::StringArray record; // the record's entries to keep: their kept files are still there, or may be, or went lately
        juce::StringArray gone; // of the record it was given, the entries whose kept files it found gone, remembered or not
        juce::StringArray said;
    };

    /** The record as the settings file holds it, oldest first: its latest maxRecordRead words at most, whatever
        its size, so that a record grown past every bound (damage, another program) costs no more than one this
        version writes. */
    juce::StringArray recordOf (const juce::String& value);

    /** A kept file made is remembered after its file is gone, for a copy that comes back later (a sync tool's
        conflicted copy, a backup restored): for this long by the time in its identity, ... */
    constexpr int rememberedDays = 90;

    /** ... and among the latest this many whatever their time, for a file kept long before a start took it in, and
        an earlier version's, whose identity has no time. A time more than a day ahead of this clock is no time: a
        clock set wrong or a damaged file, which would otherwise be remembered for years. */
    constexpr int rememberedLatest = 256;

    /** The record never remembers more than this many gone, the oldest going first: some 200 kilobytes of the
        settings file at most. */
    constexpr int maxRemembered = 4096;

    /** What is read of the record: twice what a write leaves of those gone, room for as many kept files still
        there. A kept file named only before these is made again: damage can't cost more than a copy. */
    constexpr int maxRecordRead = 2 * maxRemembered;

    /** The record's entries a write keeps, in their order: those whose kept files are there (ids in there), whatever
        their age, and those remembered of the others. Words that are no identity, and repeats, go. */
    juce::StringArray remembered (const juce::StringArray& record, const juce::StringArray& there, juce::Time now);

    /** Looks at the kept files beside the settings file, given the record the file holds now (under the lock: every
        process's record, not this store's alone). Removes those the record names; at a start (takeIn) takes the
        others in, and sets one that can't be read aside with a word. A running store leaves them to the next start. */
    Look look (const juce::File& settings, const juce::StringArray& record, bool takeIn);

    /** Their identities, in order. */
    juce::StringArray idsOf (const std::vector<Found>& files);

    /** The record a write leaves: the entries kept, and those of the files it makes. */
    juce::String recordValue (juce::StringArray record, const std::vector<Found>& made);

    /** Once a write holds them: whatever fails from here on, the record keeps them from being made again. */
    void remove (const std::vector<Found>& made);

    /** Writes the kept file again, whole, naming these bank files as written for its refused programs; its
        identity and changes stay. Empty, or why not: then it is as it was. */
    juce::String nameBankFiles (Found& found, std::vector<KeptChanges::BankFile> bankFiles);

    /** Keeps what waits, in order, in new kept files for the next start, without what a later change replaced, each
        file at most fileBytes (KeptChanges::maxFileBytes, or less for a test). Empty, or why a file couldn't be
        written even again: then it and the files after it are not kept (where the folder can't be written, nothing
        piles up), those before it are. */
    juce::String keep (const juce::File& settings, const std::vector<LibraryChange>& changes, size_t fileBytes = KeptChanges::maxFileBytes);

    /** Keeps one change in a kept file of its own (keptIn), for the next start: programs no bank file could take.
        Empty, or why it couldn't be written. */
    juce::String keepForNextStart (const juce::File& settings, const LibraryChange& change, juce::File& keptIn);
} // namespace KeptFiles
