#pragma once

#include "Clipboard.h"
#include "LibraryBank.h"
#include "SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <array>
#include <memory>

/** The librarian store that every plug-in instance of the process shares: three banks, the clipboards of
    every section and the bank that takes programs received from the synth. Banks and clipboards live in the
    settings file. Every change ends in a change message; views rebuild from the store when it arrives.

    Other processes (a second host, or a host that runs each plug-in in a process of its own) share the file.
    Each read and write of it holds a lock that every process of the user takes, and each write first takes in
    what another process wrote since this store last read or wrote the file: a bank or the clipboards changed
    here are written, the others are read. Before changing banks or clipboards, call refreshFromFile.

    Message thread only, apart from getShared. Callers may change banks, entries and receiveBank directly,
    then call saveBanks or send a change message themselves. */
class Library : public juce::ChangeBroadcaster
{
public:
    /** The process's store: the one that is alive, or a new one read from defaultSettingsFile(). Any thread. */
    static std::shared_ptr<Library> getShared();

    /** Reads banks and clipboards from the settings file at this place; a missing or unreadable file gives
        three empty banks named "Bank 1" to "Bank 3" and default clipboards. */
    explicit Library (const juce::File& settingsFile);

    /** Writes what changed here and could not be written before. */
    ~Library() override;

    /** Stores every bank's name and programs, writes the file and sends a change message. */
    void saveBanks();

    /** Reads what another process saved since this store last read or wrote the file, and sends a change
        message when there was something. True when a bank's programs changed, so that an entry index a view
        holds may now name another program. */
    bool refreshFromFile();

    /** The bytes of a bank file for a synth of the given firmware generation. */
    juce::MemoryBlock bankToSysEx (int bank, int firmware) const;

    /** A click on an entry (toggle: Ctrl, range: Shift); sends a change message. An index outside the banks
        or their entries changes nothing. */
    void selectProgram (int bank, int index, bool toggle, bool range);
    void clearSelection (int bank);

    /** Every section gets eight empty slots named "Entry 1" to "Entry 8"; saved when asked. */
    void resetClipboards (bool save);
    juce::String clipboardsToJson() const;
    /** False, with nothing changed, when the text is not a JSON object. Nothing is saved here. */
    bool clipboardsFromJson (const juce::String& json);
    /** Stores the clipboards, writes the file and sends a change message. */
    void saveClipboards();
    /** The key's slots; a key not in the map gets an empty set. Valid until the next reset. */
    ClipboardSet& clipboardsFor (const juce::String& key);

    int receiveBank = -1; // message thread; -1 = none; never stored
    std::unique_ptr<juce::PropertiesFile> properties; // message thread
    Clipboards clipboards; // message thread
    std::array<Bank, 3> banks; // message thread
    juce::String fileStatus; // message thread: why the settings file wasn't read, or empty

private:
    /** A bank as the settings file holds it. */
    struct StoredBank
    {
        juce::String name, programs;
        bool operator!= (const StoredBank& other) const { return name != other.name || programs != other.programs; }
    };

    struct Reading
    {
        bool anything = false, programs = false;
    };

    StoredBank storedForm (size_t bank) const;
    bool readBank (size_t bank);
    void readClipboards();
    Reading syncWithFile();

    juce::File file; // message thread
    juce::InterProcessLock fileLock; // message thread
    SettingsFileStamp seen; // message thread: the file as this store last read or wrote it
    bool fileUsable = true; // message thread: false while an unreadable file stays in place
    std::array<StoredBank, 3> syncedBanks; // message thread: each bank as last read or written
    juce::String syncedClipboards; // message thread: the clipboards text as last read or written

    JUCE_DECLARE_NON_COPYABLE (Library)
};
