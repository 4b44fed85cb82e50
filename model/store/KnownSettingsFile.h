#pragma once

#include "StoredSettings.h"

/**
    What the store's thread knows of the settings file: the bytes it last read or wrote, and the files set aside
    beside it. A look reads the file (under the lock) and decides by its bytes alone whether it changed, since size,
    times and identity may all stay the same through a rewrite. A damaged or too large file is set aside, never
    written over, never deleted; a mended one is kept as it was before its mended form is written. Nothing here
    holds a thread or waits.
*/
class KnownSettingsFile
{
public:
    explicit KnownSettingsFile (const juce::File& settingsFile);

    /** What a look found. */
    struct Look
    {
        bool readable = true; // false: there, but what it holds is unknown; it is never written over
        std::optional<StoredSettings> base; // what the file holds now, when that differs from what was known
        bool mustWrite = false; // a mended or set-aside file waits to be written
        bool setAside = false; // the file went aside: what the store holds is its last good state
        juce::StringArray said;
    };

    Look look();

    /** Only to show something while another program keeps the lock at start: the file is written whole and renamed
        into place, so this never sees half a write. Nothing is decided on it; the next look reads again. */
    std::optional<StoredSettings> readWithoutLock() const;

    /** What the known bytes hold. */
    StoredSettings base() const;

    /** These bytes are now the file's. */
    void wrote (juce::MemoryBlock bytes);

    /** Another process that found the file damaged or in need of mending set it aside: this one says so too, even
        when what it wrote in its place is what this one knew. The files there at the first look are old news. */
    juce::StringArray noticeFilesSetAside();

    /** The file was read, or found absent, since it was last unreadable. */
    bool isKnown() const noexcept { return known; }

private:
    Look takeNoFile();
    Look takeBytes (juce::MemoryBlock bytes);
    Look setAside (bool tooLarge);

    const juce::File file;
    bool known = false; // what the file held when it was last read: knownBytes
    bool knownAbsent = true; // ... which was no file at all
    juce::MemoryBlock knownBytes;
    std::set<juce::String> filesSeenAside;
    bool filesAsideListed = false;
};
