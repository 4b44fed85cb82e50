#include "Clipboard.h"
#include "FuzzSupport.h"
#include "StoredClipboards.h"

// Clipboards text from an imported file or the settings file, read into the clipboards alone (no store, no file):
// a refused text changes nothing, and whatever an accepted text leaves in the slots exports to a text that imports
// to the same slots. Held as the settings file holds it, a refused text is kept as it was; an accepted one shows the
// same slots, is written to a text that reads back to the same slots and the same text, and a slot stored in it
// changes that slot alone. (That an earlier version reads what is written is a unit test's: JUCE's reader, which it
// read with, overflows on numbers a fuzzer makes.)

namespace
{
    void checkStored (const juce::String& text, bool accepted, const Clipboards& read, const Clipboards& defaults)
    {
        auto stored = StoredClipboards::fromText (text);

        if (! accepted && text.isNotEmpty())
        {
            fuzz::require (! stored.isReadable(), "a refused text counts as readable");
            fuzz::require (stored.text() == text, "a refused text was not kept as it was");
            fuzz::require (stored.slots() == defaults, "a refused text shows other slots than the defaults");
        }
        else
        {
            fuzz::require (stored.isReadable(), "an accepted text counts as unreadable");
            fuzz::require (stored.slots() == read, "the stored clipboards show other slots than the text holds");

            const auto again = StoredClipboards::fromText (stored.text());
            fuzz::require (again.isReadable() && again.slots() == stored.slots(), "a written text reads back to other slots");
            fuzz::require (again.text() == stored.text(), "a written text changes when read and written again");
        }

        auto expected = stored.slots();
        expected["osc"][7].values = { 1, -2 };
        stored.storeSlot ("osc", 7, { 1, -2 });
        fuzz::require (stored.isReadable() && stored.slots() == expected, "a store changed another slot, or none");

        auto afterStore = defaults;
        fuzz::require (applyClipboardsJson (stored.text(), afterStore) && afterStore == expected, "a stored slot's text reads back to other slots");
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const auto defaults = defaultClipboards();
    const auto text = fuzz::textFromBytes (data, size);
    auto clipboards = defaults;
    const auto accepted = applyClipboardsJson (text, clipboards);
    checkStored (text, accepted, clipboards, defaults);

    if (! accepted)
    {
        fuzz::require (clipboards == defaults, "a refused text changed the clipboards");
        return 0;
    }

    for (auto& [key, slots] : clipboards)
        fuzz::require (slots.size() == clipSlotsPerSection, "a section's slot count changed");

    auto again = defaults;
    fuzz::require (applyClipboardsJson (clipboardsJsonText (clipboards), again), "an exported text was refused");
    fuzz::require (again == clipboards, "the clipboards changed on their way through their text");

    return 0;
}
