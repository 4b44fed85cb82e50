#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Where every instance of the process keeps its banks and clipboards: Sorvane.settings in a "Tavrin" folder
    of the user's application-data folder (~/.config/Tavrin on Linux, rather than JUCE's ~/Tavrin). */
juce::File defaultSettingsFile();

/** The values of a settings file by key; every value is text. */
using SettingsValues = std::map<juce::String, juce::String>;

/** The most a settings file may hold, as it is stored and once inflated: more than twice what three full banks and
    the largest clipboards take (see maxBankPrograms), so a file that claims more is damage or a trap (a compressed
    file of a megabyte may inflate to a gigabyte). The store never writes a file it would refuse. */
constexpr size_t maxSettingsBytes = 32 * 1024 * 1024;

/** The most keys a settings file may hold, and the longest key. This version writes ten, an older one three more;
    thousands of keys would be a trap: each costs far more memory than its bytes. */
constexpr size_t maxSettingsKeys = 1024;
constexpr size_t maxSettingsKeyBytes = 256;

/** The deepest nesting a settings file's XML may have: what JUCE writes is two levels deep, three or four where
    an earlier version kept a value that looked like XML as an element. */
constexpr int maxSettingsDepth = 32;

/** What the bytes of a settings file hold. */
struct SettingsContent
{
    enum class Outcome
    {
        read,
        damaged,
        tooLarge
    };

    Outcome outcome = Outcome::damaged;
    SettingsValues values;

    /** Read only once mended: stray bytes taken as the Latin-1 characters an 8-bit editor saved them as, or
        references to characters XML can't hold (which JUCE writes) taken as U+FFFD. */
    bool mended = false;
};

/** Reads the bytes of a settings file in each form JUCE writes (XML, binary and compressed binary) as JUCE's
    PropertiesFile does, with readers made for bytes anyone may have written: nothing reads past the bytes, and
    what they may hold is bounded (maxSettingsBytes, maxSettingsKeys, maxSettingsKeyBytes, maxSettingsDepth). Bytes that aren't whole settings are
    damaged, not read in part: what a reader skipped would be lost at the next write. The limit stands for
    maxSettingsBytes where a smaller one serves (a fuzzer's). */
SettingsContent parseSettings (const void* data, size_t size, size_t limit = maxSettingsBytes);

/** The bytes of a settings file holding these values: XML as JUCE's PropertiesFile writes it, with every value
    in a val attribute, which every earlier version reads back. */
juce::MemoryBlock settingsFileBytes (const SettingsValues& values);

/** What loadSettingsFile found. */
struct SettingsFileContent
{
    enum class Outcome
    {
        absent,
        read,
        /** There, but its bytes couldn't be read (a permission, a read error, a program holding it): what it
            holds is unknown. */
        unreadable,
        damaged,
        tooLarge
    };

    Outcome outcome = Outcome::absent;
    SettingsValues values;
    bool mended = false;
};

/** Reads the settings file at this place, at most maxSettingsBytes of it. Changes nothing on the disk. */
SettingsFileContent loadSettingsFile (const juce::File& file);

/** What the bytes of a settings file, as read from the disk, hold. */
SettingsFileContent settingsFileContent (const void* data, size_t size);

/** Puts the values in the file's place durably, or leaves the file as it was (see StoreFiles::replace); creates the
    folder when it is missing. */
bool writeSettingsFile (const juce::File& file, const SettingsValues& values);

/** Moves the file to a new name beside it ("Sorvane-unreadable.settings", then "...(2)"...), never deleting
    anything; the new place, or File() when it couldn't be moved. */
juce::File setSettingsFileAside (const juce::File& file);

/** Keeps these bytes, the file's as it was read, in a new file beside it ("Sorvane-original.settings" ...) before a
    mended form replaces it; the copy, or File() when it couldn't be made. */
juce::File keepOriginalSettingsFile (const juce::File& file, const juce::MemoryBlock& bytes);

/** A name beside the settings file that nothing has yet: its name with the suffix, then "(2)" ... */
juce::File unusedSettingsSibling (const juce::File& file, const char* suffix);

/** The files a store set aside or kept as originals beside the settings file. */
juce::Array<juce::File> settingsFilesSetAside (const juce::File& file);
