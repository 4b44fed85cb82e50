#include "Clipboard.h"
#include "FuzzSupport.h"

// Clipboards text from an imported file or the settings file, read into the clipboards alone (no store, no file):
// a refused text changes nothing, and whatever an accepted text leaves in the slots exports to a text that imports
// to the same slots.

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const auto defaults = defaultClipboards();
    auto clipboards = defaults;

    if (! applyClipboardsJson (fuzz::textFromBytes (data, size), clipboards))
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
