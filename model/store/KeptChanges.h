#pragma once

#include "LibraryChange.h"

/**
    Changes a store couldn't write before it closed, kept beside the settings file ("Sorvane-unsaved.settings",
    "Sorvane-unsaved(2).settings" ...) for the next start, which makes them on what the file holds then, so that
    nothing another instance did meanwhile is undone. A kept file has the settings file's own form: a value per
    change ("change00001" ...), each a line of JSON, and its identity ("keptId"), made when it is written: the
    settings file records the kept files a write made, so that one whose removal failed is never made twice, and two
    that hold the same changes are both made. An earlier version kept whole values instead, or changes without an
    identity; those are known by a fingerprint of their bytes, as that version recorded them.
*/
namespace KeptChanges
{
    /** A bank file a start wrote for programs of a kept file that a full bank refused. The kept file names it
        before it is written, so a start that follows a kill before the settings file's replace knows it for the
        one written for the same kept file by what it holds, never by its time. */
    struct BankFile
    {
        int bank = 0;
        int number = 1; // of its name (RefusedPrograms): 1 for "...-full", 2 for "...-full(2)" ...
        juce::int64 size = 0;
        juce::uint64 fingerprint = 0; // of the bytes written

        bool operator== (const BankFile& other) const noexcept
        {
            return bank == other.bank && number == other.number && size == other.size && fingerprint == other.fingerprint;
        }

        bool operator!= (const BankFile& other) const noexcept { return ! operator== (other); }
    };

    /** What a kept file holds. */
    struct Kept
    {
        juce::String id;
        std::vector<LibraryChange> changes;

        /** Where its changes stand among all kept ones, carried in its identity (orderOf): a copy or a backup may
            change a file's time, not this. 0 for an earlier version's, whose file's time stands in. */
        juce::int64 order = 0;

        /** At most one a bank, once a start wrote one. */
        std::vector<BankFile> bankFiles {};
    };

    /** A close keeps its changes in files of at most this many bytes, which every reader takes ... */
    constexpr size_t maxFileBytes = 16 * 1024 * 1024;

    /** ... and this many changes, numbered in order, in at most this many files. */
    constexpr size_t maxChangesPerFile = 99999;
    constexpr juce::int64 maxFilesPerClose = 1000;

    /** Where a file of a close at this time stands: the close's time in milliseconds, times maxFilesPerClose, plus
        the file's place among that close's. */
    juce::int64 orderOf (juce::Time closed, int file);

    /** A new identity, unlike any other process's, that carries this order (orderOf), or none with 0. */
    juce::String newId (juce::int64 order = 0);

    /** Whether a word may be a kept file's identity: one that isn't is never a kept file's. */
    bool isId (const juce::String& word);

    constexpr int maxIdLength = 64;

    /** The order an identity carries, or 0 for one without (an earlier version's). */
    juce::int64 orderIn (const juce::String& id);

    /** The order as this clock can believe it: 0, as for none, where its close lies more than a day ahead (a clock
        set wrong, a damaged file). Nothing reckons with a time centuries away. */
    juce::int64 believedOrder (juce::int64 order, juce::Time now);

    /** The bytes of a kept file holding these changes, in order. */
    juce::MemoryBlock fileBytes (const Kept& kept);

    /** What a kept file's bytes hold. Nothing when they aren't a whole kept file: the file is then kept aside as it
        is rather than half taken in. */
    std::optional<Kept> read (const void* data, size_t size);

    /** The kept files beside the settings file, by their file's time, oldest first. */
    std::vector<juce::File> filesBeside (const juce::File& settings);

    /** The name for the next kept file. */
    juce::File unusedFileBeside (const juce::File& settings);

    /** One change as its line of JSON, and back; nullopt when the text isn't one. */
    juce::String toJson (const LibraryChange& change);
    std::optional<LibraryChange> fromJson (const juce::String& text);
} // namespace KeptChanges
