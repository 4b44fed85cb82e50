/*
 * Holds the message thread's copy of the banks and clipboards and keeps it in step with the
 * store's thread. change() applies a change here, queues it under a rising number and hands it
 * over; handleAsyncUpdate() takes back what the store made of it, and show() puts the still
 * unapplied changes on top before replacing the content. The numbers tie both sides together: how
 * far the store has applied, saved and looked decides what leaves the queue, when a save is
 * announced and which waiting callbacks run. Selection and Receive stay on this side and are never
 * handed over.
 */
#include "Library.h"
#include "Fingerprint.h"
#include "StoreThread.h"

#include <optional>
#include <unordered_map>

namespace
{
    juce::uint64 hashOf (const ProgramEntry& entry)
    {
        return fingerprintOf (entry.data.data(), entry.data.size());
    }

    /** The selection and anchor of shown, on the same programs of next. */
    void carrySelection (const Bank& shown, Bank& next)
    {
        // While bytes and order are unchanged the selection goes over by position, so of two equal
        // programs the one that was clicked stays selected.
        const auto same = std::equal (shown.entries.begin(), shown.entries.end(), next.entries.begin(), next.entries.end(), [] (auto& a, auto& b)
                                      {
                                          return a.data == b.data;
                                      });

        if (same)
        {
            for (size_t k = 0; k < next.entries.size(); ++k)
                next.entries[k].selected = shown.entries[k].selected;

            next.anchor = shown.anchor;
            return;
        }

        // Matched by their bytes, each selected program once.
        std::unordered_map<juce::uint64, int> selected;

        // Counted, since equal programs share a hash: with one of two copies selected the count is
        // 1, and only the first copy found in next becomes selected.
        for (const auto& entry : shown.entries)
            if (entry.selected)
                ++selected[hashOf (entry)];

        if (selected.empty())
            return;

        const auto anchor = juce::isPositiveAndBelow (shown.anchor, (int) shown.entries.size())
                                ? std::optional<juce::uint64> (hashOf (shown.entries[(size_t) shown.anchor]))
                                : std::nullopt;

        for (size_t k = 0; k < next.entries.size(); ++k)
        {
            const auto hash = hashOf (next.entries[k]);

            if (auto found = selected.find (hash); found != selected.end() && found->second > 0)
            {
                --found->second;
                next.entries[k].selected = true;

                // The anchor follows only onto a program that is selected again, and the first
                // match keeps it; an empty optional equals no hash.
                if (anchor == hash && next.anchor < 0)
                    next.anchor = (int) k;
            }
        }
    }
} // namespace

std::shared_ptr<Library> Library::getShared()
{
    struct Holder
    {
        juce::SpinLock lock;
        // Weak, so the store closes with the last instance that holds it, and a later call makes a
        // new one.
        std::weak_ptr<Library> library;
    };

    static Holder holder;
    // Held while the store is made as well: a second thread asking meanwhile gets the same store
    // instead of making another on the same file.
    const juce::SpinLock::ScopedLockType sl (holder.lock);

    if (auto alive = holder.library.lock())
        return alive;

    auto created = std::make_shared<Library> (defaultSettingsFile());
    holder.library = created;
    return created;
}

Library::Library (const juce::File& file)
    : settingsFile (file),
      store (std::make_unique<StoreThread> (file, [this]
                                            {
                                                // The store's thread can call this while the
                                                // constructor still runs; until the flag is set its
                                                // news just waits in the store.
                                                if (constructed.load())
                                                    triggerAsyncUpdate();
                                            }))
{
    // The first read is taken here, on the thread that makes the store (any thread), and only then may the message
    // thread take news: never both at once.
    if (store->waitUntilRead (firstReadWaitMs))
        handleAsyncUpdate();

    constructed.store (true);
    // News that came before the flag was set triggered nothing, so one update is asked for in any
    // case.
    triggerAsyncUpdate();
}

Library::~Library()
{
    store->close (closeWaitMs);
    // Comes after the close, because the store's thread may still ask for an update while it
    // closes.
    cancelPendingUpdate();
}

void Library::change (LibraryChange c)
{
    const auto outcome = applyChange (c, *this);

    if (outcome.note.isNotEmpty())
        tell (outcome.note);

    // Counting starts at 1, so 0 can mean that nothing was applied or saved yet. The queue gets
    // its copy before the change is moved away to the store.
    const auto number = ++handedOver;
    notYetShownByStore.emplace_back (number, c);
    store->handOver (number, std::move (c));
    sendChangeMessage();
}

void Library::refreshFromFile (std::function<void()> then)
{
    const auto number = ++looksAsked;

    if (then != nullptr)
        afterLooks[number] = std::move (then);

    store->askToLook (number);
}

bool Library::waitUntilSaved (int timeoutMs)
{
    store->waitUntilSaved (handedOver, timeoutMs);
    // Called directly, as a blocked message thread delivers no async update; it also brings
    // savedUpTo up to date for the answer returned.
    handleAsyncUpdate();
    return ! hasWaitingChanges();
}

void Library::handleAsyncUpdate()
{
    auto news = store->takeNews();

    for (const auto& text : news.said)
        tell (text);

    if (news.content != nullptr)
        show (std::move (news.content), news.appliedUpTo);

    // Only after show(), which reads the queue. With 4, 5 and 6 queued and 5 applied, show() makes
    // 6 again, then 4 and 5 leave.
    while (! notYetShownByStore.empty() && notYetShownByStore.front().first <= news.appliedUpTo)
        notYetShownByStore.pop_front();

    if (std::exchange (savedUpTo, news.savedUpTo) != news.savedUpTo)
        sendChangeMessage();

    // What was asked before the look runs now, in order; it may ask again.
    while (! afterLooks.empty() && afterLooks.begin()->first <= news.lookedUpTo)
    {
        // Taken out of the map before it runs: the callback may add another entry or come back
        // into this method, and must not be found a second time.
        auto then = std::move (afterLooks.begin()->second);
        afterLooks.erase (afterLooks.begin());
        then();
    }
}

void Library::show (std::unique_ptr<LibraryContent> content, juce::uint64 appliedUpTo)
{
    // What was made here since, and not yet by the store, is made again on what it handed back.
    for (auto& [number, c] : notYetShownByStore)
        if (number > appliedUpTo)
            applyChange (c, *content);

    // The selection lives here only: it stays on the programs it was on, wherever another process moved them.
    for (size_t i = 0; i < banks.size(); ++i)
        carrySelection (banks[i], content->banks[i]);

    // Replaces the LibraryContent part alone, so Receive, status text and queue stay. The
    // selection has to be carried over before this, while the old banks still exist.
    static_cast<LibraryContent&> (*this) = std::move (*content);
    sendChangeMessage();
}

void Library::tell (const juce::String& text)
{
    // A repeat of the current text counts as nothing new, but the same text after a different one
    // is told again.
    if (text == fileStatus)
        return;

    fileStatus = text;
    ++fileStatusCount;
    sendChangeMessage();
}

void Library::setReceiveBank (int bank, const void* instance)
{
    // Receive is always lit by an instance: lit by none, nothing would ever put it out.
    jassert (instance != nullptr || bank < 0);
    // Bank and instance are set or cleared together, so a lit bank always has a receiver. A second
    // instance lighting Receive takes it over from the first.
    const auto lit = instance != nullptr && juce::isPositiveAndBelow (bank, (int) banks.size());

    receiveBank = lit ? bank : -1;
    receiver = lit ? instance : nullptr;
    sendChangeMessage();
}

void Library::stopReceivingFor (const void* instance)
{
    // An instance that closes leaves alone a Receive that another one has lit since.
    if (isReceiveLitBy (instance))
        setReceiveBank (-1, nullptr);
}

void Library::setLibrarianShown (const void* instance, bool shown)
{
    if (shown)
        showingLibrarian.insert (instance);
    else
        showingLibrarian.erase (instance);
}

bool Library::isNewReceived (const void* instance, const std::vector<juce::uint8>& dump)
{
    return receivedCopies.handIn (instance, dump.data(), dump.size());
}

juce::MemoryBlock Library::bankToSysEx (int bank, int firmware) const
{
    return juce::isPositiveAndBelow (bank, (int) banks.size()) ? banks[(size_t) bank].toSysEx (firmware) : juce::MemoryBlock();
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

juce::String Library::clipboardsToJson() const
{
    return clipboardsJsonText (clipboards.slots());
}

const ClipboardSet& Library::clipboardsFor (const juce::String& key) const
{
    // Static because a reference is returned: it has to outlive the call.
    static const ClipboardSet none;
    const auto& slots = clipboards.slots();
    const auto found = slots.find (key);
    return found != slots.end() ? found->second : none;
}
