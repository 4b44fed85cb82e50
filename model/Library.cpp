#include "Library.h"

#include <algorithm>

namespace
{
    // Long enough for another process to read or write the file; short enough that one stuck while holding the
    // lock doesn't freeze this host for long. What could not be written then goes with the next save.
    constexpr int lockTimeoutMs = 2000;

    /** The settings lock for a scope, waited for a while at most. */
    struct HeldLock
    {
        explicit HeldLock (juce::InterProcessLock& l) : lock (l), held (l.enter (lockTimeoutMs)) {}

        ~HeldLock()
        {
            if (held)
                lock.exit();
        }

        juce::InterProcessLock& lock;
        const bool held;

        JUCE_DECLARE_NON_COPYABLE (HeldLock)
    };

    juce::String bankKey (size_t bank, const char* field)
    {
        return "bank" + juce::String ((int) bank) + field;
    }

    juce::String defaultBankName (size_t bank)
    {
        return "Bank " + juce::String ((int) bank + 1);
    }

    std::vector<ProgramEntry> storedPrograms (const juce::PropertiesFile& properties, size_t bank)
    {
        // Stores older than the 216-byte layout kept a mixture of both layouts under "data".
        auto text = properties.getValue (bankKey (bank, "v3"));

        if (text.isEmpty())
            text = properties.getValue (bankKey (bank, "data"));

        std::vector<ProgramEntry> entries;
        juce::MemoryBlock bytes;

        if (blockFromBase64 (text, bytes))
            parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(), entries);

        return entries;
    }

    bool samePrograms (const std::vector<ProgramEntry>& a, const std::vector<ProgramEntry>& b)
    {
        return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (auto& x, auto& y)
                           {
                               return x.data == y.data;
                           });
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
      fileLock (settingsLockName (settingsFile))
{
    // Read even when the lock stays busy: JUCE replaces the file whole, so a reader never sees half a write.
    const HeldLock lock (fileLock);
    const auto check = checkSettingsFile (file);
    fileStatus = check.statusText();

    // A file that can neither be read nor moved aside stays as it is; this store then keeps its changes in
    // memory only, and the next start tries again.
    fileUsable = check.readable || check.keptAs != juce::File();
    properties = openSettingsFile (fileUsable ? file : juce::File());

    readClipboards();

    for (size_t i = 0; i < banks.size(); ++i)
    {
        readBank (i);
        syncedBanks[i] = storedForm (i);
    }

    syncedClipboards = clipboardsToJson();
    seen = SettingsFileStamp::of (file);
}

Library::~Library()
{
    syncWithFile();
}

void Library::saveBanks()
{
    syncWithFile();
    sendChangeMessage();
}

bool Library::refreshFromFile()
{
    const auto reading = syncWithFile();

    if (reading.anything)
        sendChangeMessage();

    return reading.programs;
}

Library::StoredBank Library::storedForm (size_t bank) const
{
    juce::MemoryBlock bytes;

    for (const auto& entry : banks[bank].entries)
        bytes.append (entry.data.data(), entry.data.size());

    return { banks[bank].name, bytes.toBase64Encoding() };
}

bool Library::readBank (size_t bank)
{
    auto& shown = banks[bank];
    const auto name = properties->getValue (bankKey (bank, "name"));
    shown.name = name.isNotEmpty() ? name : defaultBankName (bank);

    auto stored = storedPrograms (*properties, bank);

    // The selection survives a bank whose programs are the same.
    if (samePrograms (stored, shown.entries))
        return false;

    shown.entries = std::move (stored);
    shown.anchor = -1;
    return true;
}

void Library::readClipboards()
{
    clipboards = defaultClipboards();
    clipboardsFromJson (properties->getValue ("clipboards"));
}

Library::Reading Library::syncWithFile()
{
    const HeldLock lock (fileLock);

    if (! lock.held || ! fileUsable)
        return {};

    Reading reading;
    reading.anything = SettingsFileStamp::of (file) != seen;

    if (reading.anything)
    {
        const auto check = checkSettingsFile (file);

        if (! check.readable)
        {
            fileStatus = check.statusText();

            if (check.keptAs == juce::File())
            {
                fileUsable = false;
                return {};
            }

            // The damaged file was set aside: what this store holds is the last good state, so all of it is
            // written anew rather than read back as the empty file's defaults.
            syncedBanks = {};
            syncedClipboards = {};
        }

        properties->reload();
    }

    // What changed here since the last read or write is written; what only changed in the file is read.
    bool mustWrite = false;
    std::array<StoredBank, 3> banksNow;

    for (size_t i = 0; i < banks.size(); ++i)
    {
        banksNow[i] = storedForm (i);

        if (banksNow[i] != syncedBanks[i])
        {
            properties->setValue (bankKey (i, "name"), banksNow[i].name);
            properties->setValue (bankKey (i, "v3"), banksNow[i].programs);
            mustWrite = true;
        }
        else if (reading.anything)
        {
            reading.programs = readBank (i) || reading.programs;
            syncedBanks[i] = banksNow[i] = storedForm (i);
        }
    }

    auto clipboardsNow = clipboardsToJson();

    if (clipboardsNow != syncedClipboards)
    {
        properties->setValue ("clipboards", clipboardsNow);
        mustWrite = true;
    }
    else if (reading.anything)
    {
        readClipboards();
        syncedClipboards = clipboardsNow = clipboardsToJson();
    }

    if (mustWrite && properties->save())
    {
        syncedBanks = banksNow;
        syncedClipboards = clipboardsNow;
    }

    // Nothing is left for JUCE to write when the properties are destroyed: that copy may be stale by then.
    properties->setNeedsToBeSaved (false);
    seen = SettingsFileStamp::of (file);
    return reading;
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

void Library::resetClipboards (bool save)
{
    clipboards = defaultClipboards();

    if (save)
        saveClipboards();
}

juce::String Library::clipboardsToJson() const
{
    return clipboardsJsonText (clipboards);
}

bool Library::clipboardsFromJson (const juce::String& json)
{
    return applyClipboardsJson (json, clipboards);
}

void Library::saveClipboards()
{
    syncWithFile();
    sendChangeMessage();
}

ClipboardSet& Library::clipboardsFor (const juce::String& key)
{
    return clipboards[key];
}
