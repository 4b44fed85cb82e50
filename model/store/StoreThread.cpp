#include "StoreThread.h"
#include "Fingerprint.h"
#include "KeptChanges.h"
#include "StoreTexts.h"

#include <algorithm>

namespace
{
    // How long a change waits for another process to let the settings go before it is shown as waiting; the thread
    // then tries again every so often. A fault of the disk or the folder is tried again less often.
    constexpr int lockWaitMs = 100;
    constexpr int busyRetryMs = 250;
    constexpr int faultRetryMs = 1000;
    constexpr int unavailableRetryMs = 2000;

    // The file is looked at without opening it this often, and its bytes compared at most this often: when asked,
    // and by themselves.
    constexpr juce::uint32 stampLookMs = 1000;
    constexpr juce::uint32 askedContentLookMs = 1000;
    constexpr juce::uint32 contentLookMs = 10000;

    // Programs the message thread may add to a bank it was handed without copying the bank.
    constexpr size_t roomToGrow = 256;

    // The settings file's key that names the kept files an earlier write took in: a kept file that couldn't be
    // removed after its changes were written is never taken in twice.
    const juce::String keptTakenInKey ("keptChangesTakenIn");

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

    if (! last.empty() || ! unwritten.empty() || mustWrite)
        transact (std::move (last), 0, waitMs);

    keepWhatWaits();
}

int StoreThread::msUntilDue() const
{
    const auto t = now();
    auto due = lastStampLook + stampLookMs;

    if (retryAt != 0)
        due = std::min (due, retryAt);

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

            if (! unwritten.empty() && failure.isNotEmpty())
                sayWaiting (failure);

            looked = std::max (looked, look);
            publish();
        }

        return;
    }

    if (retryDue || ! changes.empty() || ! unwritten.empty() || mustWrite || ! known)
    {
        transact (std::move (changes), look, lockWaitMs);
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

    // No lock file can be had until the user mends the folder: that is no other program's lock.
    failure = lockUnavailable ? StoreTexts::folderNotWritable : StoreTexts::waitingForLock;

    if (! unwritten.empty() || mustWrite)
        sayWaiting (failure);

    if (lockUnavailable || ! unwritten.empty() || mustWrite || ! known)
        retryAt = now() + (lockUnavailable ? unavailableRetryMs : busyRetryMs);
}

void StoreThread::transactHeld (std::vector<Numbered> changes)
{
    lockUnavailable = false;
    const auto readable = lookAtFile();
    noticeFilesSetAside();

    if (readable && takeInKeptChanges())
        rebuildFromKnownBytes();

    makeAll (std::move (changes));

    if (! readable)
    {
        failure = StoreTexts::waitingToRead;
        sayWaiting (failure);
        retryAt = now() + faultRetryMs;
    }
    else if (! unwritten.empty() || mustWrite)
    {
        write();
    }
    else
    {
        saved = applied;

        if (std::exchange (waitingWasSaid, false))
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
    const auto outcome = stored.apply (change);
    contentChanged = true;

    if (outcome.note.isNotEmpty())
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
    stored = StoredSettings();
    known = true;
    knownAbsent = true;
    knownBytes.reset();

    for (auto& numbered : unwritten)
        make (numbered.second);

    contentChanged = true;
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

    stored = StoredSettings (std::move (content.values));
    known = true;
    knownAbsent = false;
    knownBytes = std::move (bytes);

    for (auto& numbered : unwritten)
        make (numbered.second);

    contentChanged = true;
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

void StoreThread::rebuildFromKnownBytes()
{
    stored = knownAbsent ? StoredSettings() : StoredSettings (settingsFileContent (knownBytes.getData(), knownBytes.getSize()).values);

    for (auto& numbered : unwritten)
        make (numbered.second);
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

    if (content.outcome != SettingsFileContent::Outcome::read)
        return;

    stored = StoredSettings (std::move (content.values));

    for (auto& numbered : unwritten)
        make (numbered.second);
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
bool StoreThread::takeInKeptChanges()
{
    if (std::exchange (keptLookedFor, true))
        return false;

    const auto takenIn = juce::StringArray::fromTokens (stored.valueOf (keptTakenInKey), " ", "");
    std::vector<Numbered> kept;

    for (const auto& keptFile : KeptChanges::filesBeside (file))
    {
        juce::MemoryBlock bytes;
        const auto read = StoreFiles::read (keptFile, maxSettingsBytes, bytes) == StoreFiles::ReadResult::read;
        const auto id = juce::String::toHexString ((juce::int64) fingerprintOf (bytes.getData(), bytes.getSize()));

        if (read && takenIn.contains (id))
        {
            // Its changes were written, only its removal failed.
            keptTakenIn.emplace_back (keptFile, id);
            keptIdsToRecord.add (id);
            continue;
        }

        std::vector<LibraryChange> changes;
        const auto content = read ? settingsFileContent (bytes.getData(), bytes.getSize()) : SettingsFileContent();

        if (! read || content.outcome != SettingsFileContent::Outcome::read || ! KeptChanges::read (content.values, changes))
        {
            // Never skipped without a word, never half taken in: it goes aside where the user can find it.
            const auto aside = unusedSettingsSibling (file, "-unreadable");
            say (StoreTexts::keptUnreadable ((keptFile.moveFileTo (aside) ? aside : keptFile).getFileName()));
            continue;
        }

        for (auto& change : changes)
            kept.emplace_back (0, std::move (change));

        keptTakenIn.emplace_back (keptFile, id);
        keptIdsToRecord.add (id);
        keptAreWaiting = true;
    }

    if (keptIdsToRecord.joinIntoString (" ") != takenIn.joinIntoString (" "))
        mustWrite = true;

    // Older than anything of this session: made first.
    unwritten.insert (unwritten.begin(), std::make_move_iterator (kept.begin()), std::make_move_iterator (kept.end()));
    return ! kept.empty();
}

void StoreThread::write()
{
    if (keptLookedFor)
        stored.setValue (keptTakenInKey, keptIdsToRecord.joinIntoString (" "));

    auto bytes = stored.fileBytes();

    if (bytes.getSize() > maxSettingsBytes)
    {
        // The reader would set such a file aside at the next start: what waits is refused instead, and the file
        // stays as it is.
        say (StoreTexts::tooLargeToSave);
        unwritten.clear();
        keptAreWaiting = false;
        saved = applied;
        mustWrite = false;
        rebuildFromKnownBytes();
        contentChanged = true;
        return;
    }

    file.getParentDirectory().createDirectory();
    const auto result = StoreFiles::replace (file, bytes.getData(), bytes.getSize());

    if (! result.wasWritten())
    {
        failure = StoreTexts::cantWrite (result.failure);
        sayWaiting (failure);
        retryAt = now() + faultRetryMs;
        return;
    }

    knownBytes = std::move (bytes);
    known = true;
    knownAbsent = false;
    unwritten.clear();
    saved = applied;
    mustWrite = false;

    // Only what couldn't be removed stays named in the file, at the next write.
    for (auto& [keptFile, id] : keptTakenIn)
        if (keptFile.deleteFile())
            keptIdsToRecord.removeString (id);

    keptTakenIn.clear();

    if (std::exchange (keptAreWaiting, false))
        say (StoreTexts::keptFromLastClose);
    else if (std::exchange (waitingWasSaid, false))
        say (StoreTexts::waitedAndSaved);

    waitingWasSaid = false;
}

void StoreThread::keepWhatWaits()
{
    std::vector<LibraryChange> changes;

    // What an earlier close kept is still in its own file, untouched.
    for (auto& numbered : unwritten)
        if (numbered.first != 0)
            changes.push_back (numbered.second);

    // Where no lock file can be had, no start could take a kept file in either.
    if (changes.empty() || lockUnavailable)
        return;

    const auto bytes = KeptChanges::fileBytes (changes);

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
    waitingWasSaid = true;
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
