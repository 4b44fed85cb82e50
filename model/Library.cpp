#include "Library.h"
#include "SettingsFile.h"

namespace
{
    juce::String bankKey (size_t bank, const char* field)
    {
        return "bank" + juce::String ((int) bank) + field;
    }
}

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
    : properties (openSettingsFile (settingsFile))
{
    resetClipboards (false);

    for (size_t i = 0; i < banks.size(); ++i)
        banks[i].name = "Bank " + juce::String ((int) i + 1);

    clipboardsFromJson (properties->getValue ("clipboards"));
    loadBanks();
}

void Library::loadBanks()
{
    for (size_t i = 0; i < banks.size(); ++i)
    {
        const auto name = properties->getValue (bankKey (i, "name"));

        if (name.isNotEmpty())
            banks[i].name = name;

        // Stores older than the 216-byte layout kept a mixture of both layouts under "data".
        auto text = properties->getValue (bankKey (i, "v3"));

        if (text.isEmpty())
            text = properties->getValue (bankKey (i, "data"));

        juce::MemoryBlock bytes;

        if (blockFromBase64 (text, bytes))
            parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(),
                                banks[i].entries);
    }
}

void Library::saveBanks()
{
    for (size_t i = 0; i < banks.size(); ++i)
    {
        juce::MemoryBlock bytes;

        for (const auto& entry : banks[i].entries)
            bytes.append (entry.data.data(), entry.data.size());

        properties->setValue (bankKey (i, "name"), banks[i].name);
        properties->setValue (bankKey (i, "v3"), bytes.toBase64Encoding());
    }

    properties->saveIfNeeded();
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
    properties->setValue ("clipboards", clipboardsToJson());
    properties->saveIfNeeded();
    sendChangeMessage();
}

ClipboardSet& Library::clipboardsFor (const juce::String& key)
{
    return clipboards[key];
}
