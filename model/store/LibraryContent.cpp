/*
 * Turns settings values into a LibraryContent, and a bank's programs back into settings text.
 * contentOf lays the values over fresh defaults through takeValues, which also works on content
 * already in use, because a key that is missing leaves its part alone.
 */
#include "LibraryContent.h"
#include "BankEditing.h"
#include "Base64Text.h"

#include <cstring>

const juce::String clipboardsKey ("clipboards");

LibraryContent::LibraryContent()
{
    for (size_t i = 0; i < banks.size(); ++i)
        banks[i].name = defaultBankName ((int) i);
}

juce::String bankKey (int bank, const char* field)
{
    return "bank" + juce::String (bank) + field;
}

namespace
{
    const juce::String* find (const SettingsValues& values, const juce::String& key)
    {
        const auto found = values.find (key);
        return found != values.end() ? &found->second : nullptr;
    }

    // Gives an empty list when the text can't be decoded, and takeValues then empties the bank.
    std::vector<ProgramEntry> programsOf (const juce::String& text)
    {
        std::vector<ProgramEntry> entries;
        juce::MemoryBlock bytes;

        if (blockFromBase64 (text, bytes))
            parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(), entries);

        return entries;
    }
} // namespace

void takeValues (LibraryContent& content, const SettingsValues& values)
{
    for (int i = 0; i < (int) content.banks.size(); ++i)
    {
        auto& bank = content.banks[(size_t) i];

        if (const auto* name = find (values, bankKey (i, "name")))
            bank.name = name->isNotEmpty() ? *name : defaultBankName (i);

        // Three cases: both keys missing leaves the bank's programs as they are; an empty "v3"
        // with no "data" empties the bank; an empty "v3" beside "data" takes the older value.
        const auto* programs = find (values, bankKey (i, "v3"));

        // Stores older than the 216-byte layout kept a mixture of both layouts under "data".
        if (programs == nullptr || programs->isEmpty())
            if (const auto* older = find (values, bankKey (i, "data")))
                programs = older;

        if (programs != nullptr)
        {
            bank.entries = programsOf (*programs);
            // The old anchor belonged to the entries just replaced.
            bank.anchor = -1;
        }
    }

    if (const auto* clipboards = find (values, clipboardsKey))
        content.clipboards = StoredClipboards::fromText (*clipboards);
}

LibraryContent contentOf (const SettingsValues& values)
{
    LibraryContent content;
    takeValues (content, values);
    return content;
}

// The block is sized for all entries beforehand, so the copying below fills it exactly, in bank
// order.
juce::String programsValue (const Bank& bank)
{
    juce::MemoryBlock bytes (bank.entries.size() * (size_t) programSysExSize);
    auto* out = static_cast<juce::uint8*> (bytes.getData());

    for (const auto& entry : bank.entries)
    {
        std::memcpy (out, entry.data.data(), entry.data.size());
        out += entry.data.size();
    }

    return base64Text (bytes.getData(), bytes.getSize());
}
