#include "FuzzSupport.h"
#include "Library.h"

// Clipboards text from an imported file or the settings file: a text that isn't an object changes nothing, and
// whatever an accepted text leaves in the slots exports to a text that imports to the same slots.

namespace
{
    Library& library()
    {
        static Library store (fuzz::scratchFolder().getChildFile ("Clipboards.settings"));
        return store;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuce();
    library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& store = library();
    store.resetClipboards();
    const auto defaults = store.clipboardsToJson();

    if (! store.clipboardsFromJson (fuzz::textFromBytes (data, size)))
    {
        fuzz::require (store.clipboardsToJson() == defaults, "a refused text changed the clipboards");
        return 0;
    }

    for (auto& [key, slots] : store.clipboards)
        fuzz::require (slots.size() == clipSlotsPerSection, "a section's slot count changed");

    const auto exported = store.clipboardsToJson();
    store.resetClipboards();
    fuzz::require (store.clipboardsFromJson (exported), "an exported text was refused");
    fuzz::require (store.clipboardsToJson() == exported, "the clipboards changed on their way through their text");

    return 0;
}
