#pragma once

#include "KeptFiles.h"
#include "KnownSettingsFile.h"
#include "LibraryChange.h"
#include "RefusedPrograms.h"
#include "SettingsLock.h"
#include "StoreFiles.h"
#include "StoredSettings.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

/**
    The settings file's own thread: everything that waits on the disk or on another process happens here, never on
    the message thread. It takes the changes the message thread hands over and makes them in transactions under the
    lock every process takes: it reads the file and checks its bytes against what it knew (another program may have
    rewritten it, even keeping its size and times), makes every change that waits on what the file holds now, and
    writes the file once for all of them, durably. Then it hands back what the file holds for the views to show.

    About once a second it looks at the file without opening it, to show what other processes saved; now and then,
    and when asked, it compares the bytes too, since a copy that keeps size and times shows nothing else.

    A change that can't be written waits, in order, and is tried again; the status says why. What still waits when
    the store closes is kept beside the file for the next start (KeptChanges); a start makes what was kept exactly
    once, whichever process gets to it first, and leaves it in its file until a write holds it (KeptFiles). Programs
    that a full bank has no room for go to a bank file beside the settings (RefusedPrograms). Every file the store
    reads is untrusted and bounded (SettingsFile.h); a damaged one is set aside, never written over, never deleted
    (KnownSettingsFile).
*/
class StoreThread : private juce::Thread
{
public:
    /** What the thread hands back. */
    struct News
    {
        std::unique_ptr<LibraryContent> content; // what the file holds with the changes up to appliedUpTo made; nullptr: as last handed back
        juce::uint64 appliedUpTo = 0; // the changes handed over up to this number are in content
        juce::uint64 savedUpTo = 0; // ... and in the file
        juce::uint64 lookedUpTo = 0; // the looks asked for up to this number are done
        juce::StringArray said; // what the status line should say, in order
    };

    /** Starts the thread, which reads the file at once. onNews is called on the thread whenever there is news. */
    StoreThread (const juce::File& settingsFile, std::function<void()> onNews);

    /** Closes, if close() wasn't called. */
    ~StoreThread() override;

    /** A change to make, numbered in the order of handing over (from 1). Any thread; never waits on the disk. */
    void handOver (juce::uint64 number, LibraryChange change);

    /** Asks for a look at the file now; numbered in order (from 1). */
    void askToLook (juce::uint64 number);

    /** The news since the last call, merged. Any thread. */
    News takeNews();

    /** Blocks until the file was read and every change up to number was written or the wait is over. For closing
        and for tools; never for the message thread while the plug-in runs. */
    bool waitUntilSaved (juce::uint64 number, int timeoutMs);

    /** Blocks until the file was read once, or the wait is over. */
    bool waitUntilRead (int timeoutMs);

    /** Writes what waits, waiting at most waitMs for the lock; keeps what still waits beside the file for the next
        start; stops the thread. Blocks. */
    void close (int waitMs);

private:
    using Numbered = std::pair<juce::uint64, LibraryChange>;

    void run() override;
    void step();
    void transact (std::vector<Numbered> changes, juce::uint64 look, int lockWaitMs);
    void transactHeld (std::vector<Numbered> changes);
    void waitForLock (std::vector<Numbered> changes, bool unavailable);
    void makeAll (std::vector<Numbered> changes);
    void make (const LibraryChange& change, const KeptChanges::Kept* kept = nullptr);
    bool lookAtFile();
    void remakeOn (StoredSettings base);
    void showWithoutLock();
    void lookAtKeptFiles (const std::vector<KeptFiles::Found>& madeBefore);
    void write();
    void keepWhatWaits();
    juce::String whyLockUnavailable() const;
    int msUntilDue() const;
    void say (const juce::String& text);
    void say (const juce::StringArray& texts);
    void sayWaiting (const juce::String& text);
    void publish();

    const juce::File file;
    const std::function<void()> onNews;

    std::mutex inboxLock;
    std::vector<Numbered> inbox; // guarded by inboxLock
    juce::uint64 lookAsked = 0; // guarded by inboxLock
    int closeWaitMs = -1; // guarded by inboxLock; 0 or more once closing
    juce::WaitableEvent wake; // any thread

    mutable std::mutex outboxLock;
    std::condition_variable published; // any thread
    News outbox; // guarded by outboxLock
    bool readOnce = false; // guarded by outboxLock

    // The store's thread only, from here on.
    SettingsLock lock;
    KnownSettingsFile knownFile;
    StoredSettings stored; // what the file holds, with every unwritten change made
    bool shownWithoutLock = false;
    StoreFiles::Stamp knownStamp;
    juce::uint32 lastStampLook = 0, lastContentLook = 0, retryAt = 0;
    std::vector<Numbered> unwritten; // made on stored, not yet in the file, in order
    juce::uint64 applied = 0, saved = 0, looked = 0;
    bool mustWrite = false; // a mended or set-aside file waits to be written
    bool contentChanged = true; // since the last news
    bool lockUnavailable = false;
    int busyInARow = 0; // tries that found the lock taken since it was last held
    juce::String waitingSaid; // why changes wait, as the status line was told; empty once they are saved
    juce::String failure; // why the last transaction couldn't write, while it waits for its retry
    bool keptLookDone = false; // the kept files there at the start are made, or there were none
    std::vector<KeptFiles::Found> keptToMake; // made on stored before the unwritten changes; removed once written
    bool keptMadeOnStored = false; // stored holds the changes of keptToMake
    bool keptMore = false; // more kept files wait than keptToMake: taken in by the next transaction
    std::unordered_set<juce::String> keptGone; // the record's entries whose kept files the last look found gone
    juce::StringArray recordInFile; // the record of kept files made, as the file stored was made on holds it
    std::vector<RefusedPrograms::Refused> notAdded; // what the changes made on stored found no room for
    RefusedPrograms refusedPrograms;
    juce::StringArray said;

    JUCE_DECLARE_NON_COPYABLE (StoreThread)
};
