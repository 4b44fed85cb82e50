#pragma once

#include "Clipboard.h"
#include "LibraryBank.h"
#include "SettingsFile.h"
#include "SettingsLock.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

/**
    The librarian store that every plug-in instance of the process shares: three banks, the clipboards of every
    section and the bank that takes programs received from the synth. Banks and clipboards live in the settings
    file, which other processes share too (a second host, or a host that runs each plug-in in a process of its
    own). Every change ends in a change message; views rebuild from the store when it arrives.

    Each change is one transaction under a lock every process takes: read what the file holds now, apply the
    change to that, write. The message thread never waits long for that lock: a change that can't be written at
    once is applied here, shown, and written as soon as the lock comes (or the file can be read again), keeping
    the order of changes; the status says that it waits. One still waiting when the store goes is kept in a file
    beside the settings file, which the next start takes in. Nothing is dropped without a word.

    A file that can't be read is never written over. One whose bytes are damaged, or over the bounds, is set aside
    (renamed, never deleted) before anything is written; one that reads only once mended keeps its original
    beside it.

    Message thread only, apart from getShared.
*/
class Library : public juce::ChangeBroadcaster,
                private juce::Timer
{
public:
    /** The process's store: the one that is alive, or a new one read from defaultSettingsFile(). Any thread. */
    static std::shared_ptr<Library> getShared();

    /** Reads banks and clipboards from the settings file at this place; without one, or while it can't be read,
        three empty banks named "Bank 1" to "Bank 3" and default clipboards. */
    explicit Library (const juce::File& settingsFile);

    /** Writes what still waits, after a longer wait for the lock; else keeps it beside the file for the next
        start. */
    ~Library() override;

    /**
        One change of banks or clipboards. It is applied to what the file holds when it runs, which may be after
        another process's changes and, when it has to wait, later than it was asked for: it names what it changes
        by what the user saw (a bank's index, the bytes of a program), never by a reference. True when it changed
        something. A change that no longer finds what it was meant for changes nothing and says so (tell).
    */
    using Change = std::function<bool (Library&)>;

    /** Applies the change to what the settings file holds now and writes it, under the lock; see above for what
        happens when that must wait. Sends a change message. */
    void change (Change);

    /** Reads what another process saved since this store last read or wrote the file, and writes what waits when
        it can: call it before an action that reads banks or clipboards. Sends a change message when something was
        read; true when a bank's programs changed, so that an index a view holds may now name another program. */
    bool refreshFromFile();

    /** Whether changes wait to be written. */
    bool hasWaitingChanges() const noexcept { return ! waiting.empty(); }

    /** The bytes of a bank file for a synth of the given firmware generation. */
    juce::MemoryBlock bankToSysEx (int bank, int firmware) const;

    /** A click on an entry (toggle: Ctrl, range: Shift); sends a change message. An index outside the banks
        or their entries changes nothing. The selection lives here only. */
    void selectProgram (int bank, int index, bool toggle, bool range);
    void clearSelection (int bank);

    /** Every section gets eight empty slots named "Entry 1" to "Entry 8". Changes only this copy: called from a
        change. */
    void resetClipboards();
    juce::String clipboardsToJson() const;
    /** False, with nothing changed, when the text is not a JSON object. Changes only this copy. */
    bool clipboardsFromJson (const juce::String& json);
    /** The key's slots; a key not in the map gets an empty set. Valid until the clipboards are read again. */
    ClipboardSet& clipboardsFor (const juce::String& key);

    /** Puts a text on the status line of every instance (fileStatus). */
    void tell (const juce::String& text);

    int receiveBank = -1; // message thread; -1 = none; never stored
    Clipboards clipboards; // message thread
    std::array<Bank, 3> banks; // message thread
    juce::String fileStatus; // message thread: what the store last had to say, or empty
    int fileStatusCount = 0; // message thread: goes up with each new fileStatus

private:
    struct Sync
    {
        bool locked = false; // the lock came within the wait
        bool replayed = false; // what waits is applied to the banks and clipboards shown
        bool read = false; // the file was read
        bool programsChanged = false; // ... and a bank's programs differ from those shown before
        bool done = false; // nothing waits any more
    };

    Sync sync (int lockWaitMs);
    bool readFile (SettingsValues& values, bool& mustWrite);
    void readWithoutLock();
    bool isInStepWithFile() const;
    bool mergeKeptChanges (SettingsValues& values);
    void applyNow (const Change&);
    void keepForNextStart();
    void tellWaiting (const juce::String& text);

    SettingsValues heldValues() const;
    bool showValues (const SettingsValues& values);
    void timerCallback() override;

    const juce::File file;
    SettingsLock lock; // message thread
    SettingsValues stored; // message thread: the file's values as last read or written under the lock
    SettingsFileStamp seen; // message thread: the file as this store last read or wrote it
    bool fileKnown = false; // message thread: stored is what the file holds
    bool keptChangesMerged = false; // message thread: what an earlier close kept beside the file is taken in
    std::vector<juce::File> keptChangesRead; // message thread: such files taken in, removed once written
    std::vector<Change> waiting; // message thread: changes not yet written, in order
    bool shownAhead = false; // message thread: the banks and clipboards shown hold waiting changes
    std::set<juce::String> touchedKeys; // message thread: the values waiting changes made differ
    bool waitWasTold = false; // message thread: the status says that something waits

    JUCE_DECLARE_NON_COPYABLE (Library)
};
