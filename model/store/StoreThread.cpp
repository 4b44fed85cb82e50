#include "StoreThread.h"
#include "StoreTexts.h"

#include <algorithm>

namespace
{
    // How long a change waits for another process to let the settings go before it is shown as waiting. The thread
    // then sleeps and tries once again, soon at first, since another store's transaction lasts milliseconds, then
    // every second, as often as an idle store looks at the file: a host may wait like this for hours. The change
    // shows all along; only its saving waits. A fault of the disk is tried again every second, and where no lock can
    // be had at all, less often.
    constexpr int lockWaitMs = 100;
    constexpr int firstBusyRetryMs = 125;
    constexpr int busyRetryMs = 1000;
    constexpr int faultRetryMs = 1000;
    constexpr int unavailableRetryMs = 2000;

    // The file is looked at without opening it this often, and its bytes compared at most this often: when asked,
    // and by themselves.
    constexpr juce::uint32 stampLookMs = 1000;
    constexpr juce::uint32 askedContentLookMs = 1000;
    constexpr juce::uint32 contentLookMs = 10000;

    // A temporary file beside the settings this old was left by a process killed in its write; a younger one may
    // be another process's, in the middle of it.
    constexpr juce::int64 leftTemporaryAgeMs = 60 * 1000;

    // Programs the message thread may add to a bank it was handed without copying the bank.
    constexpr size_t roomToGrow = 256;

    juce::uint32 now()
    {
        return juce::Time::getMillisecondCounter();
    }
} // namespace

StoreThread::StoreThread (const juce::File& settingsFile, std::function<void()> newsCallback)
    : juce::Thread ("Sorvane settings"),
      file (settingsFile),
      onNews (std::move (newsCallback)),
      lock (settingsFile),
      knownFile (settingsFile),
      refusedPrograms (settingsFile)
{
    startThread();
}

StoreThread::~StoreThread()
{
    close (0);
}

void StoreThread::handOver (juce::uint64 number, LibraryChange change)
{
    {
        const std::lock_guard<std::mutex> g (inboxLock);
        inbox.emplace_back (number, std::move (change));
    }

    wake.signal();
}

void StoreThread::askToLook (juce::uint64 number)
{
    {
        const std::lock_guard<std::mutex> g (inboxLock);
        lookAsked = std::max (lookAsked, number);
    }

    wake.signal();
}

StoreThread::News StoreThread::takeNews()
{
    const std::lock_guard<std::mutex> g (outboxLock);
    News news;
    std::swap (news, outbox);
    outbox.appliedUpTo = news.appliedUpTo;
    outbox.savedUpTo = news.savedUpTo;
    outbox.lookedUpTo = news.lookedUpTo;
    return news;
}

bool StoreThread::waitUntilRead (int timeoutMs)
{
    std::unique_lock<std::mutex> g (outboxLock);
    return published.wait_for (g, std::chrono::milliseconds (timeoutMs), [this]
                               {
                                   return readOnce;
                               });
}

bool StoreThread::waitUntilSaved (juce::uint64 number, int timeoutMs)
{
    std::unique_lock<std::mutex> g (outboxLock);
    return published.wait_for (g, std::chrono::milliseconds (timeoutMs), [this, number]
                               {
                                   return readOnce && outbox.savedUpTo >= number;
                               });
}

void StoreThread::close (int waitMs)
{
    {
        const std::lock_guard<std::mutex> g (inboxLock);

        if (closeWaitMs < 0)
            closeWaitMs = std::max (0, waitMs);
    }

    signalThreadShouldExit();
    wake.signal();

    // Never killed: what it still does is bounded by the wait for the lock and one write.
    waitForThreadToExit (-1);
}

//==============================================================================
void StoreThread::run()
{
    StoreFiles::removeLeftTemporaries (file, leftTemporaryAgeMs);
    transact ({}, 0, lockWaitMs);

    while (! threadShouldExit())
    {
        wake.wait (msUntilDue());

        if (! threadShouldExit())
            step();
    }

    int waitMs = 0;
    std::vector<Numbered> last;

    {
        const std::lock_guard<std::mutex> g (inboxLock);
        waitMs = std::max (0, closeWaitMs);
        last = std::move (inbox);
        inbox.clear();
    }

    if (! last.empty() || ! unwritten.empty() || ! keptToMake.empty() || mustWrite)
        transact (std::move (last), 0, waitMs);

    keepWhatWaits();
}

int StoreThread::msUntilDue() const
{
    // While a failure waits for its retry nothing else is due: the looks at the file wait for the lock too.
    const auto due = retryAt != 0 ? retryAt : lastStampLook + stampLookMs;
    const auto t = now();
    return due > t ? (int) (due - t) : 0;
}

void StoreThread::step()
{
    std::vector<Numbered> changes;
    juce::uint64 look = 0;

    {
        const std::lock_guard<std::mutex> g (inboxLock);
        changes = std::move (inbox);
        inbox.clear();
        look = lookAsked;
    }

    const auto t = now();
    const auto retryDue = retryAt != 0 && t >= retryAt;
    const auto asked = look > looked;

    // While a failure waits for its retry, new changes only join what waits: they are shown, not tried one by one.
    if (retryAt != 0 && ! retryDue)
    {
        if (! changes.empty() || asked)
        {
            makeAll (std::move (changes));

            // Told again: what the new change put on the status line is not the last word.
            if (! unwritten.empty() && failure.isNotEmpty())
            {
                if (waitingSaid.isEmpty())
                    waitingSaid = failure;

                say (waitingSaid);
            }

            looked = std::max (looked, look);
            publish();
        }

        return;
    }

    if (retryDue || ! changes.empty() || ! unwritten.empty() || mustWrite || keptMore || ! knownFile.isKnown())
    {
        // A retry tries the lock once: what holds it has had the time since the last try to let it go.
        transact (std::move (changes), look, retryDue ? 0 : lockWaitMs);
        return;
    }

    if (! asked && t - lastStampLook < stampLookMs)
        return;

    lastStampLook = t;

    // A look that opens nothing; the bytes are compared now and then all the same, since a copy that keeps size
    // and times shows nothing else.
    if (StoreFiles::stampOf (file) != knownStamp || t - lastContentLook >= (asked ? askedContentLookMs : contentLookMs))
    {
        transact ({}, look, lockWaitMs);
        return;
    }

    if (asked)
    {
        looked = look;
        publish();
    }
}

//==============================================================================
void StoreThread::transact (std::vector<Numbered> changes, juce::uint64 look, int lockWait)
{
    retryAt = 0;
    failure.clear();

    {
        const HeldSettingsLock held (lock, lockWait);

        if (held)
            transactHeld (std::move (changes));
        else
            waitForLock (std::move (changes), held.getOutcome() == SettingsLock::Outcome::unavailable);
    }

    looked = std::max (looked, look);
    publish();
}

void StoreThread::waitForLock (std::vector<Numbered> changes, bool unavailable)
{
    if (! knownFile.isKnown() && ! shownWithoutLock)
        showWithoutLock();

    makeAll (std::move (changes));
    lockUnavailable = unavailable;

    // No lock file can be had until the user mends the folder or what is in the lock's place: that is no other
    // program's lock.
    failure = lockUnavailable ? whyLockUnavailable() : StoreTexts::waitingForLock;

    // A fault already told stays the word while another store's transaction only happens to be in the way of a
    // retry: the lock is in use only when it stays so.
    const auto busyAgain = ! lockUnavailable && ++busyInARow > 1;

    if ((! unwritten.empty() || mustWrite) && (lockUnavailable || busyAgain || waitingSaid.isEmpty()))
        sayWaiting (failure);

    if (lockUnavailable || ! unwritten.empty() || mustWrite || ! knownFile.isKnown())
    {
        const auto wait = lockUnavailable ? unavailableRetryMs : std::min (busyRetryMs, firstBusyRetryMs << std::min (busyInARow - 1, 4));
        retryAt = now() + (juce::uint32) wait;
    }
}

juce::String StoreThread::whyLockUnavailable() const
{
    // With nothing in the lock's place, none could be made there: the folder can't be written.
    const auto lockFile = SettingsLock::lockFileFor (file);
    return lockFile.exists() ? StoreTexts::lockUnusable (lockFile.getFileName(), lock.lockFailure()) : StoreTexts::folderNotWritable;
}

void StoreThread::transactHeld (std::vector<Numbered> changes)
{
    lockUnavailable = false;
    busyInARow = 0;

    // What a failed write made of kept files is read again from them: another process may have made it since.
    auto madeBefore = std::exchange (keptToMake, {});
    const auto readable = lookAtFile();
    say (knownFile.noticeFilesSetAside());

    if (readable)
        lookAtKeptFiles (madeBefore);

    makeAll (std::move (changes));

    if (! readable)
    {
        failure = StoreTexts::waitingToRead;
        sayWaiting (failure);
        retryAt = now() + faultRetryMs;
    }
    else if (! unwritten.empty() || ! keptToMake.empty() || mustWrite)
    {
        write();
    }
    else
    {
        saved = applied;

        if (std::exchange (waitingSaid, {}).isNotEmpty())
            say (StoreTexts::readAgain);
    }

    knownStamp = StoreFiles::stampOf (file);
    lastStampLook = lastContentLook = now();
}

void StoreThread::makeAll (std::vector<Numbered> changes)
{
    for (auto& numbered : changes)
    {
        make (numbered.second);
        applied = std::max (applied, numbered.first);
        unwritten.push_back (std::move (numbered));
    }
}

void StoreThread::make (const LibraryChange& change, const KeptChanges::Kept* kept)
{
    auto outcome = stored.apply (change);
    contentChanged = true;

    // Programs with no room are told of once they are safe in their file, with its name.
    if (! outcome.notAdded.empty())
        notAdded.push_back ({ outcome.fullBank, std::move (outcome.notAdded), kept != nullptr ? kept->id : juce::String(), kept != nullptr ? kept->order : 0 });
    else if (outcome.note.isNotEmpty())
        say (outcome.note);
}

//==============================================================================
bool StoreThread::lookAtFile()
{
    auto look = knownFile.look();
    say (look.said);
    mustWrite = mustWrite || look.mustWrite;
    contentChanged = contentChanged || look.setAside;

    if (look.base)
        remakeOn (std::move (*look.base));

    // There, but what it holds is unknown: the changes wait until it reads again.
    return look.readable;
}

void StoreThread::remakeOn (StoredSettings base)
{
    stored = std::move (base);
    recordInFile = KeptFiles::recordOf (stored.valueOf (KeptFiles::recordKey));
    notAdded.clear();

    // What was kept by an earlier close is older than anything of this session: made first.
    for (const auto& keptFile : keptToMake)
        for (const auto& change : keptFile.kept.changes)
            make (change, &keptFile.kept);

    for (auto& numbered : unwritten)
        make (numbered.second);

    keptMadeOnStored = ! keptToMake.empty();
    contentChanged = true;
}

void StoreThread::showWithoutLock()
{
    shownWithoutLock = true;

    if (auto base = knownFile.readWithoutLock())
        remakeOn (std::move (*base));
}

//==============================================================================
void StoreThread::lookAtKeptFiles (const std::vector<KeptFiles::Found>& madeBefore)
{
    const auto& record = recordInFile;
    keptMore = false;

    // Kept files are made at a start; a store that runs on leaves those of later closes to the next start, and looks
    // only for what the record names that may still be there: it remembers kept files gone for weeks.
    const auto goneAtLastLook = [this] (const juce::String& entry)
    {
        return keptGone.count (entry) > 0;
    };

    if (keptLookDone && std::all_of (record.begin(), record.end(), goneAtLastLook))
        return;

    auto look = KeptFiles::look (file, record, ! keptLookDone);
    say (look.said);

    // Made again only when they differ from what a failed write made on the same file: at capacity, a rebuild
    // costs a read of megabytes, and a fault may last for hours.
    const auto unchanged = keptMadeOnStored && KeptFiles::idsOf (look.toMake) == KeptFiles::idsOf (madeBefore);
    keptToMake = std::move (look.toMake);
    keptMore = look.more;
    keptGone = { look.gone.begin(), look.gone.end() };

    if (! unchanged && (keptMadeOnStored || ! keptToMake.empty()))
        remakeOn (knownFile.base());

    keptLookDone = keptLookDone || keptToMake.empty();
    stored.setValue (KeptFiles::recordKey, KeptFiles::recordValue (look.record, keptToMake));
}

void StoreThread::write()
{
    auto bytes = stored.fileBytes();

    if (bytes.getSize() > maxSettingsBytes)
    {
        // The reader would set such a file aside at the next start: what waits is refused instead, and the file
        // stays as it is. Kept files stay too, for the next start.
        say (StoreTexts::tooLargeToSave);
        unwritten.clear();
        keptToMake.clear();
        keptLookDone = true;
        keptMore = false;
        saved = applied;
        mustWrite = false;
        remakeOn (knownFile.base());
        return;
    }

    file.getParentDirectory().createDirectory();

    // Programs with no room are in their bank file before the settings file no longer holds the changes that
    // brought them: a failure or an end in between leaves them in both places, never in neither.
    auto why = refusedPrograms.write (notAdded, keptToMake);

    if (why.isEmpty())
        why = StoreFiles::replace (file, bytes.getData(), bytes.getSize()).failure;

    if (why.isNotEmpty())
    {
        refusedPrograms.settingsNotWritten();

        // Where nothing can be made beside the file, the folder is what the user must mend: nothing can be kept
        // there at close either.
        failure = StoreFiles::canCreateBeside (file) ? StoreTexts::cantWrite (why) : StoreTexts::folderCantBeWritten;
        sayWaiting (failure);
        retryAt = now() + faultRetryMs;
        return;
    }

    knownFile.wrote (std::move (bytes));
    recordInFile = KeptFiles::recordOf (stored.valueOf (KeptFiles::recordKey));
    unwritten.clear();
    saved = applied;
    mustWrite = false;

    // The file records them now: whatever fails from here on, they are never made again.
    const auto madeKept = ! keptToMake.empty();
    KeptFiles::remove (keptToMake);

    keptToMake.clear();
    keptMadeOnStored = false;
    keptLookDone = ! keptMore;

    if (madeKept)
        say (StoreTexts::keptFromLastClose);
    else if (waitingSaid.isNotEmpty())
        say (StoreTexts::waitedAndSaved);

    waitingSaid.clear();

    // Said last, as what the user must act on.
    say (refusedPrograms.settingsWritten (stored.content()));
    notAdded.clear();
}

void StoreThread::keepWhatWaits()
{
    std::vector<LibraryChange> changes;

    for (auto& numbered : unwritten)
        changes.push_back (std::move (numbered.second));

    // Never gone without a word: whoever still reads the store's news learns that nothing saved them.
    if (const auto why = KeptFiles::keep (file, changes); why.isNotEmpty())
    {
        say (StoreTexts::notKept (why));
        publish();
    }
}

//==============================================================================
void StoreThread::say (const juce::String& text)
{
    said.add (text);
}

void StoreThread::say (const juce::StringArray& texts)
{
    said.addArray (texts);
}

void StoreThread::sayWaiting (const juce::String& text)
{
    // Once for each reason: a retry that fails as the last one did has nothing new to tell.
    if (std::exchange (waitingSaid, text) != text)
        say (text);
}

void StoreThread::publish()
{
    std::unique_ptr<LibraryContent> content;

    if (std::exchange (contentChanged, false))
    {
        // With room for what the message thread adds until the next news: a bank of thousands grown by one program
        // there would otherwise be copied whole into new memory.
        content = std::make_unique<LibraryContent>();
        content->clipboards = stored.content().clipboards;

        for (size_t i = 0; i < content->banks.size(); ++i)
        {
            const auto& from = stored.content().banks[i];
            auto& to = content->banks[i];
            to.name = from.name;
            to.entries.reserve (from.entries.size() + roomToGrow);
            to.entries.assign (from.entries.begin(), from.entries.end());
        }
    }

    {
        const std::lock_guard<std::mutex> g (outboxLock);

        // Nothing new, as when a retry fails again: the message thread sleeps on.
        if (content == nullptr && said.isEmpty() && readOnce && outbox.appliedUpTo == applied && outbox.savedUpTo == saved
            && outbox.lookedUpTo == looked)
            return;

        if (content != nullptr)
            outbox.content = std::move (content);

        outbox.appliedUpTo = applied;
        outbox.savedUpTo = saved;
        outbox.lookedUpTo = looked;
        outbox.said.addArray (said);
        readOnce = true;
    }

    said.clear();
    published.notify_all();

    if (onNews != nullptr)
        onNews();
}
