/*
 * Keeps the settings in two forms, the raw text of each key and the content parsed from it. A
 * change updates the parsed content and marks its keys, so the raw text of those keys lags behind
 * until fileBytes renders it and clears the marks. Values that arrive as stored text go into the
 * raw map directly.
 */
#include "StoredSettings.h"
#include "StoreTexts.h"

#include <algorithm>

// values is declared before held, so contentOf reads the filled member and not the moved-from
// argument.
StoredSettings::StoredSettings (SettingsValues fileValues)
    : values (std::move (fileValues)),
      held (contentOf (values))
{
}

ChangeOutcome StoredSettings::apply (const LibraryChange& change)
{
    if (const auto* stored = std::get_if<LibraryChanges::SetStoredValues> (&change))
    {
        // Written back as they are.
        for (const auto& [key, value] : stored->values)
        {
            values[key] = value;
            // A mark left from an earlier change would let fileBytes replace this text with one
            // rendered from held.
            changedKeys.erase (key);
        }

        return applyChange (change, held);
    }

    // Taken before applyChange, which may replace the clipboards and with them the only parsed
    // copy of this text.
    const auto unreadable = held.clipboards.isReadable() ? juce::String() : held.clipboards.text();
    auto outcome = applyChange (change, held);

    for (auto& key : keysOf (change))
        changedKeys.insert (key);

    if (unreadable.isNotEmpty() && held.clipboards.isReadable())
    {
        const auto keptUnder = freeKey ("clipboardsUnreadable");
        values[keptUnder] = unreadable;

        if (outcome.note.isEmpty())
            outcome.note = StoreTexts::clipboardsKeptAs (keptUnder);
    }

    return outcome;
}

juce::String StoredSettings::freeKey (const juce::String& base) const
{
    auto key = base;

    // With "clipboardsUnreadable" taken, the next tries are "clipboardsUnreadable2", then
    // "clipboardsUnreadable3".
    for (int n = 2; values.count (key) != 0; ++n)
        key = base + juce::String (n);

    return key;
}

juce::String StoredSettings::valueOf (const juce::String& key) const
{
    const auto found = values.find (key);
    return found != values.end() ? found->second : juce::String();
}

void StoredSettings::setValue (const juce::String& key, const juce::String& value)
{
    if (value.isEmpty())
        values.erase (key);
    else
        values[key] = value;
}

juce::MemoryBlock StoredSettings::fileBytes()
{
    for (const auto& key : changedKeys)
    {
        if (key == clipboardsKey)
        {
            values[key] = held.clipboards.text();
            continue;
        }

        // A marked key that matches no bank in held falls through, and its raw value stays as it
        // was.
        for (int i = 0; i < (int) held.banks.size(); ++i)
        {
            const auto& bank = held.banks[(size_t) i];

            if (key == bankKey (i, "v3"))
                values[key] = programsValue (bank);
            else if (key == bankKey (i, "name"))
                values[key] = bank.name;
        }
    }

    changedKeys.clear();
    return settingsFileBytes (values);
}
