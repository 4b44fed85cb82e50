#include "StoreThread.h"
#include "KeptChanges.h"
#include "StoreTexts.h"

#include <algorithm>
#include <map>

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

    // Programs the message thread may add to a bank it was handed without copying the bank.
    constexpr size_t roomToGrow = 256;

    // The settings file's key that names the kept files whose changes it holds: one that couldn't be removed after
    // its changes were written, or whose process ended first, is never made twice.
    const juce::String keptTakenInKey ("keptChangesTakenIn");

    // Where programs a full bank has no room for go: beside the settings file, a bank file Load takes back.
    const juce::String notAddedSuffix (".MM2-BANK.syx");

    juce::uint32 now()
    {
        return juce::Time::getMillisecondCounter();
    }
} // namespace

StoreThread::StoreThread (const juce::File& settingsFile, std::function<void()> newsCallback)
    : juce::Thread ("Sorvane settings"),
      file (settingsFile),
      onNews (std::move (newsCallback)),
      lock (settingsFile)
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

    if (retryDue || ! changes.empty() || ! unwritten.empty() || mustWrite || ! known)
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
    if (! known && ! shownWithoutLock)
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

    if (lockUnavailable || ! unwritten.empty() || mustWrite || ! known)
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
    noticeFilesSetAside();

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

void StoreThread::make (const LibraryChange& change)
{
    auto outcome = stored.apply (change);
    contentChanged = true;

    // Programs with no room are told of once they are safe in their file, with its name.
    if (! outcome.notAdded.empty())
        notAdded.push_back ({ outcome.fullBank, std::move (outcome.notAdded) });
    else if (outcome.note.isNotEmpty())
        say (outcome.note);
}

//==============================================================================
bool StoreThread::lookAtFile()
{
    juce::MemoryBlock bytes;

    switch (StoreFiles::read (file, maxSettingsBytes, bytes))
    {
        case StoreFiles::ReadResult::absent:
            if (! known || ! knownAbsent)
                takeNoFile();

            return true;

        case StoreFiles::ReadResult::read:
            // Decided by the bytes alone: size, times and identity may all stay the same through a rewrite.
            if (known && ! knownAbsent && bytes == knownBytes)
                return true;

            return takeBytes (std::move (bytes));

        case StoreFiles::ReadResult::tooLarge:
            return setAside (true);

        case StoreFiles::ReadResult::failed:
            break;
    }

    // There, but what it holds is unknown: it is never written over, and the changes wait until it reads again.
    known = false;
    return false;
}

void StoreThread::takeNoFile()
{
    known = true;
    knownAbsent = true;
    knownBytes.reset();
    remakeOn (StoredSettings());
}

bool StoreThread::takeBytes (juce::MemoryBlock bytes)
{
    auto content = settingsFileContent (bytes.getData(), bytes.getSize());

    if (content.outcome != SettingsFileContent::Outcome::read)
        return setAside (content.outcome == SettingsFileContent::Outcome::tooLarge);

    if (content.mended)
    {
        // A file is never written over before it is kept as it was; the mended form is written at once, and while
        // that fails the bytes stay the ones known, so the original is kept once.
        const auto keptAs = keepOriginalSettingsFile (file, bytes);

        if (keptAs == juce::File())
        {
            known = false;
            return false;
        }

        filesSeenAside.insert (keptAs.getFileName());
        say (StoreTexts::mended (keptAs.getFileName()));
        mustWrite = true;
    }

    known = true;
    knownAbsent = false;
    knownBytes = std::move (bytes);
    remakeOn (StoredSettings (std::move (content.values)));
    return true;
}

bool StoreThread::setAside (bool tooLarge)
{
    const auto keptAs = setSettingsFileAside (file);

    if (keptAs == juce::File())
    {
        known = false;
        return false;
    }

    filesSeenAside.insert (keptAs.getFileName());
    say (tooLarge ? StoreTexts::tooLargeSetAside (keptAs.getFileName()) : StoreTexts::setAside (keptAs.getFileName()));

    // What this store holds is the file's last good state, with the changes since: all of it is written anew,
    // rather than the defaults of a file that is no longer there.
    known = true;
    knownAbsent = true;
    knownBytes.reset();
    mustWrite = true;
    contentChanged = true;
    return true;
}

void StoreThread::remakeOn (StoredSettings base)
{
    stored = std::move (base);
    recordInFile = stored.valueOf (keptTakenInKey);
    notAdded.clear();

    // What was kept by an earlier close is older than anything of this session: made first.
    for (const auto& keptFile : keptToMake)
        for (const auto& change : keptFile.kept.changes)
            make (change);

    for (auto& numbered : unwritten)
        make (numbered.second);

    keptMadeOnStored = ! keptToMake.empty();
    contentChanged = true;
}

void StoreThread::rebuildFromKnownBytes()
{
    remakeOn (knownAbsent ? StoredSettings() : StoredSettings (settingsFileContent (knownBytes.getData(), knownBytes.getSize()).values));
}

void StoreThread::showWithoutLock()
{
    // Only to show something while another program keeps the lock at start: the file is written whole and renamed
    // into place, so this never sees half a write. Nothing is decided on it; the next transaction reads again.
    shownWithoutLock = true;
    juce::MemoryBlock bytes;

    if (StoreFiles::read (file, maxSettingsBytes, bytes) != StoreFiles::ReadResult::read)
        return;

    auto content = settingsFileContent (bytes.getData(), bytes.getSize());

    if (content.outcome == SettingsFileContent::Outcome::read)
        remakeOn (StoredSettings (std::move (content.values)));
}

void StoreThread::noticeFilesSetAside()
{
    // Another process that found the file damaged or in need of mending set it aside: this one says so too, even
    // when what it wrote in its place is what this one knew. The files there at the first look are old news.
    for (const auto& found : settingsFilesSetAside (file))
    {
        const auto name = found.getFileName();

        if (! filesSeenAside.insert (name).second || ! filesAsideListed)
            continue;

        if (name.contains ("-original"))
            say (StoreTexts::mended (name));
        else if (found.getSize() > (juce::int64) maxSettingsBytes)
            say (StoreTexts::tooLargeSetAside (name));
        else
            say (StoreTexts::setAside (name));
    }

    filesAsideListed = true;
}

//==============================================================================
void StoreThread::lookAtKeptFiles (const std::vector<KeptFile>& madeBefore)
{
    // What the file holds now, read under the lock: the record of every process, not this store's alone, nor what
    // this store added to it for a write that failed.
    const auto record = juce::StringArray::fromTokens (recordInFile, " ", "");

    // Kept files are made at a start; a store that runs on leaves those of later closes to the next start.
    if (keptLookDone && record.isEmpty())
        return;

    std::vector<KeptFile> found;
    auto stillRecorded = juce::StringArray();
    auto unsure = false;

    for (const auto& keptFile : KeptChanges::filesBeside (file))
    {
        juce::MemoryBlock bytes;
        const auto read = StoreFiles::read (keptFile, maxSettingsBytes, bytes) == StoreFiles::ReadResult::read;
        auto kept = read ? KeptChanges::read (bytes.getData(), bytes.getSize()) : std::nullopt;

        if (kept && record.contains (kept->id))
        {
            // Its changes are in the file already; only its removal failed, or its process ended first.
            if (! keptFile.deleteFile())
                stillRecorded.add (kept->id);
        }
        else if (keptLookDone)
        {
            unsure = unsure || ! kept;
        }
        else if (kept)
        {
            found.push_back ({ keptFile, std::move (*kept) });
        }
        else
        {
            // Never skipped without a word, never half taken in: it goes aside where the user can find it.
            const auto aside = unusedSettingsSibling (file, "-unreadable");
            const auto movedAside = keptFile.moveFileTo (aside);
            unsure = unsure || ! movedAside;
            say (StoreTexts::keptUnreadable ((movedAside ? aside : keptFile).getFileName()));
        }
    }

    // Made again only when they differ from what a failed write made on the same file: at capacity, a rebuild
    // costs a read of megabytes, and a fault may last for hours.
    const auto idsOf = [] (const std::vector<KeptFile>& files)
    {
        juce::StringArray ids;

        for (const auto& keptFile : files)
            ids.add (keptFile.kept.id);

        return ids;
    };

    const auto unchanged = keptMadeOnStored && idsOf (found) == idsOf (madeBefore);
    keptToMake = std::move (found);

    if (! unchanged && (keptMadeOnStored || ! keptToMake.empty()))
        rebuildFromKnownBytes();

    keptLookDone = keptLookDone || keptToMake.empty();

    // An entry goes once its kept file is gone; one that couldn't be read may be any of them.
    auto next = unsure ? record : stillRecorded;

    for (const auto& keptFile : keptToMake)
        next.addIfNotAlreadyThere (keptFile.kept.id);

    stored.setValue (keptTakenInKey, next.joinIntoString (" "));
}

juce::String StoreThread::writeNotAdded (std::vector<NotAddedFile>& written)
{
    std::map<int, juce::MemoryBlock> banks;

    for (const auto& refused : notAdded)
        for (const auto& program : refused.programs)
            banks[refused.bank].append (program.data(), program.size());

    for (const auto& [bank, bytes] : banks)
    {
        // Named by the bank's number, never by its name: a file name is no place for what the user typed.
        const auto stem = file.getFileNameWithoutExtension() + "-bank" + juce::String (bank + 1) + "-full";

        for (int number = 1;; ++number)
        {
            if (number > 1000)
                return "no free name for the programs that didn't fit";

            const auto target = file.getSiblingFile (stem + (number > 1 ? "(" + juce::String (number) + ")" : juce::String()) + notAddedSuffix);
            const auto result = StoreFiles::create (target, bytes.getData(), bytes.getSize());

            if (result.wasWritten())
            {
                written.push_back ({ bank, bytes.getSize() / programSysExSize, target });
                break;
            }

            if (! result.targetExisted)
                return result.failure;
        }
    }

    return {};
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
        saved = applied;
        mustWrite = false;
        rebuildFromKnownBytes();
        return;
    }

    file.getParentDirectory().createDirectory();

    // Programs with no room are in their bank file before the settings file no longer holds the changes that
    // brought them: a failure or an end in between leaves them in both places, never in neither.
    std::vector<NotAddedFile> notAddedFiles;
    auto why = writeNotAdded (notAddedFiles);

    if (why.isEmpty())
        why = StoreFiles::replace (file, bytes.getData(), bytes.getSize()).failure;

    if (why.isNotEmpty())
    {
        for (const auto& written : notAddedFiles)
            written.file.deleteFile();

        failure = StoreTexts::cantWrite (why);
        sayWaiting (failure);
        retryAt = now() + faultRetryMs;
        return;
    }

    knownBytes = std::move (bytes);
    known = true;
    knownAbsent = false;
    recordInFile = stored.valueOf (keptTakenInKey);
    unwritten.clear();
    saved = applied;
    mustWrite = false;

    // The file records them now: whatever fails from here on, they are never made again.
    const auto madeKept = ! keptToMake.empty();

    for (const auto& keptFile : keptToMake)
        keptFile.file.deleteFile();

    keptToMake.clear();
    keptMadeOnStored = false;
    keptLookDone = true;

    if (madeKept)
        say (StoreTexts::keptFromLastClose);
    else if (waitingSaid.isNotEmpty())
        say (StoreTexts::waitedAndSaved);

    waitingSaid.clear();

    // Said last, as what the user must act on.
    for (const auto& written : notAddedFiles)
        say (StoreTexts::notAddedKeptIn (stored.content().banks[(size_t) written.bank].name, written.programs, written.file.getFileName()));

    notAdded.clear();
}

void StoreThread::keepWhatWaits()
{
    // What an earlier close kept is still in its own file, untouched. Where the folder can't be written, nothing is
    // kept, and nothing piles up.
    KeptChanges::Kept kept { KeptChanges::newId(), {} };

    for (auto& numbered : unwritten)
        kept.changes.push_back (numbered.second);

    if (kept.changes.empty())
        return;

    const auto bytes = KeptChanges::fileBytes (kept);

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto result = StoreFiles::create (KeptChanges::unusedFileBeside (file), bytes.getData(), bytes.getSize());

        if (! result.targetExisted)
            return;
    }
}

//==============================================================================
void StoreThread::say (const juce::String& text)
{
    said.add (text);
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
