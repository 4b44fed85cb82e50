#include "Library.h"
#include "BankEditing.h"
#include "StoreTexts.h"

#include <algorithm>
#include <utility>

namespace
{
    // The longest the message thread waits for another process to let the settings go: a change that must wait
    // longer is written by the timer.
    constexpr int changeWaitMs = 100;
    // When the store goes, what still waits is worth a longer wait before it is kept beside the file.
    constexpr int closeWaitMs = 1000;
    constexpr int retryMs = 250;

    juce::String bankKey (size_t bank, const char* field)
    {
        return "bank" + juce::String ((int) bank) + field;
    }

    const juce::String clipboardsKey ("clipboards");

    juce::String valueOf (const SettingsValues& values, const juce::String& key)
    {
        const auto found = values.find (key);
        return found != values.end() ? found->second : juce::String();
    }

    std::vector<ProgramEntry> storedPrograms (const SettingsValues& values, size_t bank)
    {
        // Stores older than the 216-byte layout kept a mixture of both layouts under "data".
        auto text = valueOf (values, bankKey (bank, "v3"));

        if (text.isEmpty())
            text = valueOf (values, bankKey (bank, "data"));

        std::vector<ProgramEntry> entries;
        juce::MemoryBlock bytes;

        if (blockFromBase64 (text, bytes))
            parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(), entries);

        return entries;
    }

    /** The keys whose values differ between two readings of what the store holds (which have the same keys). */
    std::vector<juce::String> changedKeys (const SettingsValues& before, const SettingsValues& after)
    {
        std::vector<juce::String> keys;

        for (const auto& [key, value] : after)
            if (valueOf (before, key) != value)
                keys.push_back (key);

        return keys;
    }

    bool samePrograms (const std::vector<ProgramEntry>& a, const std::vector<ProgramEntry>& b)
    {
        return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (auto& x, auto& y)
                           {
                               return x.data == y.data;
                           });
    }

    /** The files an earlier close kept its waiting changes in, oldest first, so that a later one wins. */
    std::vector<juce::File> keptChangesBeside (const juce::File& file)
    {
        const auto pattern = file.getFileNameWithoutExtension() + "-unsaved*" + file.getFileExtension();
        auto found = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, pattern);
        std::vector<juce::File> files (found.begin(), found.end());
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                          {
                              return a.getLastModificationTime() < b.getLastModificationTime();
                          });
        return files;
    }
} // namespace

std::shared_ptr<Library> Library::getShared()
{
    struct Holder
    {
        juce::SpinLock lock;
        std::weak_ptr<Library> library;
    };

    static Holder holder;
    const juce::SpinLock::ScopedLockType sl (holder.lock);

    if (auto alive = holder.library.lock())
        return alive;

    auto created = std::make_shared<Library> (defaultSettingsFile());
    holder.library = created;
    return created;
}

Library::Library (const juce::File& settingsFile)
    : file (settingsFile),
      lock (settingsFile)
{
    showValues ({});

    if (! sync (changeWaitMs).locked)
        readWithoutLock();

    if (! isInStepWithFile())
        startTimer (retryMs);
}

Library::~Library()
{
    stopTimer();

    if (! waiting.empty() && ! sync (closeWaitMs).done)
        keepForNextStart();
}

void Library::change (Change c)
{
    // While changes already wait, a burst of them (a bank arriving from the synth) would wait for the lock once
    // each: they only try, and the timer writes them all.
    const auto lockWaitMs = waiting.empty() ? changeWaitMs : 0;
    waiting.push_back (std::move (c));
    const auto result = sync (lockWaitMs);

    if (! result.done)
    {
        // Shown at once, as if written; the timer writes it, after any change that waits before it.
        if (! result.replayed)
            applyNow (waiting.back());

        startTimer (retryMs);
    }

    sendChangeMessage();
}

bool Library::refreshFromFile()
{
    // The file is looked at under the lock only: on Windows, even a look at its identity from outside would make
    // another process's write over it fail.
    const auto result = sync (changeWaitMs);

    if (result.done)
        stopTimer();

    if (result.read)
        sendChangeMessage();

    return result.programsChanged;
}

void Library::timerCallback()
{
    // One try: the message thread doesn't wait here.
    const auto result = sync (0);

    if (result.done)
        stopTimer();

    if (result.read)
        sendChangeMessage();
}

bool Library::isInStepWithFile() const
{
    return waiting.empty() && fileKnown && keptChangesMerged;
}

Library::Sync Library::sync (int lockWaitMs)
{
    Sync result;
    const HeldSettingsLock held (lock, lockWaitMs);

    if (! held)
    {
        if (! waiting.empty())
            tellWaiting (StoreTexts::waitingForLock);

        return result;
    }

    result.locked = true;
    auto values = stored;
    bool mustWrite = false;

    if (! fileKnown || shownAhead || ! keptChangesMerged || SettingsFileStamp::of (file) != seen)
    {
        if (! readFile (values, mustWrite))
        {
            fileKnown = false;
            tellWaiting (StoreTexts::waitingToRead);
            return result;
        }

        fileKnown = true;
        mustWrite = mergeKeptChanges (values) || mustWrite;
        stored = values;
        result.read = true;
        result.programsChanged = showValues (values);
        shownAhead = false;
    }

    std::vector<juce::String> changed;

    if (! waiting.empty())
    {
        const auto before = heldValues();

        for (auto& c : waiting)
            c (*this);

        const auto after = heldValues();
        changed = changedKeys (before, after);

        // Only what the changes changed is written: keys another version keeps, or the older "data" of a bank,
        // stay as they are.
        for (const auto& key : changed)
            values[key] = after.at (key);
    }

    result.replayed = true;

    if (mustWrite || values != stored)
    {
        if (! writeSettingsFile (file, values))
        {
            shownAhead = ! waiting.empty();
            touchedKeys = { changed.begin(), changed.end() };
            tellWaiting (StoreTexts::waitingToWrite);
            return result;
        }

        stored = values;
    }

    seen = SettingsFileStamp::of (file);

    if (! keptChangesRead.empty())
        tell (StoreTexts::keptFromLastClose);
    else if (std::exchange (waitWasTold, false))
        tell (waiting.empty() ? StoreTexts::readAgain : StoreTexts::waitedAndSaved);

    for (auto& kept : keptChangesRead)
        kept.deleteFile();

    keptChangesRead.clear();
    keptChangesMerged = true;
    waiting.clear();
    touchedKeys.clear();
    result.done = true;
    return result;
}

bool Library::readFile (SettingsValues& values, bool& mustWrite)
{
    using Outcome = SettingsFileContent::Outcome;
    const auto content = loadSettingsFile (file);

    switch (content.outcome)
    {
        case Outcome::absent:
            values = {};
            return true;

        case Outcome::read:
        {
            values = content.values;

            if (! content.mended)
                return true;

            // A file is never written over before it is kept as it was; the mended form is written at once, so
            // that it is kept only once.
            const auto keptAs = keepOriginalSettingsFile (file);

            if (keptAs == juce::File())
                return false;

            tell (StoreTexts::mended (keptAs));
            mustWrite = true;
            return true;
        }

        case Outcome::damaged:
        case Outcome::tooLarge:
        {
            const auto keptAs = setSettingsFileAside (file);

            if (keptAs == juce::File())
                return false;

            tell (content.outcome == Outcome::tooLarge ? StoreTexts::tooLargeSetAside (keptAs) : StoreTexts::setAside (keptAs));

            // What this store read from the file is its last good state: all of it is written anew, rather than
            // the defaults of a file that is no longer there.
            values = fileKnown ? stored : SettingsValues();
            mustWrite = true;
            return true;
        }

        case Outcome::unreadable:
            break;
    }

    return false;
}

void Library::readWithoutLock()
{
    // JUCE, and this store, write the file whole and rename it into place, so a reader never sees half a write;
    // setting a damaged file aside and mending one wait for the lock.
    const auto content = loadSettingsFile (file);

    if (content.outcome == SettingsFileContent::Outcome::read)
        showValues (content.values);
}

bool Library::mergeKeptChanges (SettingsValues& values)
{
    if (keptChangesMerged)
        return false;

    keptChangesRead.clear();

    for (const auto& kept : keptChangesBeside (file))
    {
        const auto content = loadSettingsFile (kept);

        // One that can't be read stays where it is for the user: never deleted, never half taken in.
        if (content.outcome != SettingsFileContent::Outcome::read)
            continue;

        for (const auto& [key, value] : content.values)
            values[key] = value;

        keptChangesRead.push_back (kept);
    }

    keptChangesMerged = keptChangesRead.empty();
    return ! keptChangesRead.empty();
}

void Library::applyNow (const Change& c)
{
    const auto before = heldValues();
    c (*this);

    for (const auto& key : changedKeys (before, heldValues()))
        touchedKeys.insert (key);

    shownAhead = true;
}

void Library::keepForNextStart()
{
    const auto held = heldValues();
    SettingsValues kept;

    for (const auto& key : touchedKeys)
        kept[key] = valueOf (held, key);

    if (kept.empty())
        return;

    const auto keptFile = file.getSiblingFile (file.getFileNameWithoutExtension() + "-unsaved" + file.getFileExtension())
                              .getNonexistentSibling();
    writeSettingsFile (keptFile, kept);
}

SettingsValues Library::heldValues() const
{
    SettingsValues values;

    for (size_t i = 0; i < banks.size(); ++i)
    {
        juce::MemoryBlock bytes;

        for (const auto& entry : banks[i].entries)
            bytes.append (entry.data.data(), entry.data.size());

        values[bankKey (i, "name")] = banks[i].name;
        values[bankKey (i, "v3")] = bytes.toBase64Encoding();
    }

    values[clipboardsKey] = clipboardsToJson();
    return values;
}

bool Library::showValues (const SettingsValues& values)
{
    clipboards = defaultClipboards();
    clipboardsFromJson (valueOf (values, clipboardsKey));
    bool programsChanged = false;

    for (size_t i = 0; i < banks.size(); ++i)
    {
        auto& shown = banks[i];
        const auto name = valueOf (values, bankKey (i, "name"));
        shown.name = name.isNotEmpty() ? name : defaultBankName ((int) i);

        auto programs = storedPrograms (values, i);

        // The selection survives a bank whose programs are the same.
        if (samePrograms (programs, shown.entries))
            continue;

        shown.entries = std::move (programs);
        shown.anchor = -1;
        programsChanged = true;
    }

    return programsChanged;
}

void Library::tellWaiting (const juce::String& text)
{
    waitWasTold = true;
    tell (text);
}

void Library::tell (const juce::String& text)
{
    if (text == fileStatus)
        return;

    fileStatus = text;
    ++fileStatusCount;
    sendChangeMessage();
}

juce::MemoryBlock Library::bankToSysEx (int bank, int firmware) const
{
    return juce::isPositiveAndBelow (bank, (int) banks.size()) ? banks[(size_t) bank].toSysEx (firmware)
                                                               : juce::MemoryBlock();
}

void Library::selectProgram (int bank, int index, bool toggle, bool range)
{
    if (juce::isPositiveAndBelow (bank, (int) banks.size()) && banks[(size_t) bank].select (index, toggle, range))
        sendChangeMessage();
}

void Library::clearSelection (int bank)
{
    if (! juce::isPositiveAndBelow (bank, (int) banks.size()))
        return;

    banks[(size_t) bank].clearSelection();
    sendChangeMessage();
}

void Library::resetClipboards()
{
    clipboards = defaultClipboards();
}

juce::String Library::clipboardsToJson() const
{
    return clipboardsJsonText (clipboards);
}

bool Library::clipboardsFromJson (const juce::String& json)
{
    return applyClipboardsJson (json, clipboards);
}

ClipboardSet& Library::clipboardsFor (const juce::String& key)
{
    return clipboards[key];
}
