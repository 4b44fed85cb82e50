#pragma once

#include "LibraryChange.h"
#include "ReceivedCopies.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

class StoreThread;

/**
    The librarian store that every plug-in instance of the process shares: three banks, the clipboards of every
    section and the bank that takes programs received from the synth. What it holds (LibraryContent) is what the
    views show; every change ends in a change message, and the views rebuild from it when it arrives.

    Banks and clipboards live in the settings file, which other processes share too (a second host, or a host that
    runs each plug-in in a process of its own). The file belongs to the store's own thread (StoreThread): the message
    thread hands it each change, shows the change at once, and takes back what the file holds once the thread has
    written it, with what other processes saved. So no call here waits on the disk or on another process, apart from
    the first read, which the constructor waits for a little, and the close.

    Message thread only, apart from getShared.
*/
class Library : public juce::ChangeBroadcaster,
                public LibraryContent,
                private juce::AsyncUpdater
{
public:
    /** The process's store: the one that is alive, or a new one read from defaultSettingsFile(). Any thread. */
    static std::shared_ptr<Library> getShared();

    /** Reads banks and clipboards from the settings file at this place, waiting at most firstReadWaitMs for the
        store's thread to read it; what it reads later comes with a change message. Without a file, or while it can't
        be read, three empty banks named "Bank 1" to "Bank 3" and default clipboards. */
    explicit Library (const juce::File& settingsFile);

    /** Writes what still waits, after a longer wait for the lock; else keeps it beside the file for the next
        start. */
    ~Library() override;

    /** Makes the change here at once and hands it to the store's thread, which makes it again on what the settings
        file holds then and writes it. Sends a change message. */
    void change (LibraryChange);

    /** Asks the store's thread to look at the settings file now for what other processes saved; then, once what it
        found is shown (with a change message when something changed), calls then, on the message thread. */
    void refreshFromFile (std::function<void()> then = {});

    /** Whether changes handed over are not yet in the settings file. */
    bool hasWaitingChanges() const noexcept { return savedUpTo < handedOver; }

    /** Blocks until every change handed over is in the settings file, or the wait is over, and shows what the file
        holds then; true when nothing waits. For tools and tests: the message thread of a running plug-in never
        waits. */
    bool waitUntilSaved (int timeoutMs);

    /** The bytes of a bank file for a synth of the given firmware generation. */
    juce::MemoryBlock bankToSysEx (int bank, int firmware) const;

    /** A click on an entry (toggle: Ctrl, range: Shift); sends a change message. An index outside the banks or their
        entries changes nothing. The selection lives here only. */
    void selectProgram (int bank, int index, bool toggle, bool range);
    void clearSelection (int bank);

    /** The JSON text of every known clipboard slot, as an exported clipboards file holds it. */
    juce::String clipboardsToJson() const;

    /** The key's slots; none for a key of no section. */
    const ClipboardSet& clipboardsFor (const juce::String& key) const;

    /** Where the banks and clipboards are kept. */
    const juce::File& getSettingsFile() const noexcept { return settingsFile; }

    /** Puts a text on the status line of every instance (fileStatus). */
    void tell (const juce::String& text);

    /** Lights the Receive of a bank, or puts it out with -1; the instance given (its processor) lit it, and its
        closing puts it out. Sends a change message. */
    void setReceiveBank (int bank, const void* instance);

    /** Puts Receive out if this instance lit it, as the instance closes; sends a change message then. */
    void stopReceivingFor (const void* instance);

    /** Whether a bank's Receive is lit and this instance lit it. */
    bool isReceiveLitBy (const void* instance) const noexcept { return receiveBank >= 0 && receiver == instance; }

    /** An instance tells whether it shows its librarian page (its editor open on that page); it tells false as it
        closes. */
    void setLibrarianShown (const void* instance, bool shown);

    /** Whether some instance of the process shows its librarian page: only then does the receive bank take what
        the synth sends. */
    bool isLibrarianShownAnywhere() const noexcept { return ! showingLibrarian.empty(); }

    /** An instance hands in a program it received for the receive bank: true when the bank is to take it, false
        when it is a copy of one another instance handed in (the host routes the synth's output to both). */
    bool isNewReceived (const void* instance, const std::vector<juce::uint8>& dump);

    /** The bank that takes the programs received from the synth; -1 = none. */
    int getReceiveBank() const noexcept { return receiveBank; }

    juce::String fileStatus; // message thread: what the store last had to say, or empty
    int fileStatusCount = 0; // message thread: goes up with each new fileStatus

    /** How long the constructor waits for the first read: about what reading three full banks takes. */
    static constexpr int firstReadWaitMs = 100;

    /** How long the close waits for another process to let the settings go. */
    static constexpr int closeWaitMs = 1000;

private:
    void handleAsyncUpdate() override;
    void show (std::unique_ptr<LibraryContent> content, juce::uint64 appliedUpTo);

    const juce::File settingsFile;
    int receiveBank = -1; // message thread; -1 = none; never stored
    const void* receiver = nullptr; // message thread: the instance that lit Receive; only compared, never followed
    std::set<const void*> showingLibrarian; // message thread: instances whose librarian page is shown; only compared
    ReceivedCopies receivedCopies; // message thread
    std::atomic<bool> constructed { false }; // any thread: the message thread may take the store's news
    std::unique_ptr<StoreThread> store;
    std::deque<std::pair<juce::uint64, LibraryChange>> notYetShownByStore; // message thread: made here, not yet in what the store handed back
    juce::uint64 handedOver = 0, savedUpTo = 0; // message thread
    juce::uint64 looksAsked = 0; // message thread
    std::map<juce::uint64, std::function<void()>> afterLooks; // message thread

    JUCE_DECLARE_NON_COPYABLE (Library)
};
