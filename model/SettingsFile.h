#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** Where every instance of the process keeps its banks and clipboards: Sorvane.settings in a "Tavrin" folder
    of the user's application-data folder (~/.config/Tavrin on Linux, rather than JUCE's ~/Tavrin). */
juce::File defaultSettingsFile();

/** The settings file at the given place, read now if it exists, as it is: call checkSettingsFile first for a
    file that may be damaged. It is stored as XML and, like every JUCE XML save, written to a
    temporary file beside it that then replaces it, so an interrupted save leaves the previous file whole. It is
    written only when save or saveIfNeeded is called: the Library merges what other processes wrote first. */
std::unique_ptr<juce::PropertiesFile> openSettingsFile (const juce::File& file);

/** What checkSettingsFile found. */
struct SettingsFileCheck
{
    bool readable = true; // there is no file, or JUCE's reader can take it whole
    juce::File keptAs; // where a file that isn't readable was moved; File() when it stayed where it was

    /** The status line's words for a file that isn't readable; empty when it is. */
    juce::String statusText() const;
};

/** Makes the file at this place safe for JUCE's readers, which trust the bytes they get to be UTF-8. An XML
    file that isn't valid UTF-8 is rewritten with each stray byte taken as the Latin-1 character it would be in
    an 8-bit editor. A file that can't be read whole as settings (XML without its root element, a binary file
    cut short or holding text that isn't UTF-8) is renamed beside it, never deleted, so nothing in it is lost. */
SettingsFileCheck checkSettingsFile (const juce::File& file);

/** The name of the lock every process takes around each read and write of the settings file at this place. */
juce::String settingsLockName (const juce::File& file);

/** What tells that another process wrote the file: its presence, size, modification time and identity (JUCE
    writes a new file and renames it over the old one). */
struct SettingsFileStamp
{
    static SettingsFileStamp of (const juce::File& file);

    bool operator== (const SettingsFileStamp& other) const noexcept;
    bool operator!= (const SettingsFileStamp& other) const noexcept { return ! operator== (other); }

    bool exists = false;
    juce::int64 size = 0, modified = 0;
    juce::uint64 identity = 0;
};

/** Decodes the text of juce::MemoryBlock::toBase64Encoding ("byte count.characters"). False, leaving the
    result untouched, when there is no full stop or the count is not plain decimal digits. A count larger
    than the characters can hold is taken as a cut-off text: only the bytes the characters hold are read. */
bool blockFromBase64 (const juce::String& text, juce::MemoryBlock& result);
