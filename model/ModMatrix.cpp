/*
 * Connects the modulation matrix to the parameter table. Slots hold table indexes, looked up by id
 * once and then shared, while destinations and source names go by position in their choice lists.
 * The two kinds of number must not be mixed.
 */
#include "ModMatrix.h"

#include <map>

const std::array<ModSlot, numModSlots>& modSlotParams()
{
    static const std::array<ModSlot, numModSlots> slots = []
    {
        // Slots 10 to 12 use the prefixes "m0", "ma" and "mb", as the synth names them.
        static const char* const prefixes[numModSlots] { "m1", "m2", "m3", "m4", "m5", "m6",
                                                         "m7", "m8", "m9", "m0", "ma", "mb" };
        std::array<ModSlot, numModSlots> result {};

        for (size_t i = 0; i < result.size(); ++i)
        {
            const juce::String prefix (prefixes[i]);
            // Slot 1 becomes 61, 62 and 85. findParam gives 0 for an id it does not know, so a
            // wrong prefix would silently point the slot at "cat".
            result[i] = { findParam ((prefix + "s").toRawUTF8()),
                          findParam ((prefix + "d").toRawUTF8()),
                          findParam ((prefix + "a").toRawUTF8()) };
        }

        return result;
    }();

    return slots;
}

int modDestinationForParam (const juce::String& paramId)
{
    // Parameter id -> position in modDestinationChoices().
    static const std::map<juce::String, int> destinations {
        { "o1c", 2 },  { "o2c", 3 },  { "o3c", 4 },  { "o1s", 5 },  { "o2s", 6 },  { "o3s", 7 },
        { "mx1", 9 },  { "mx2", 10 }, { "mx3", 11 }, { "nze", 12 }, { "cut", 13 }, { "res", 14 },
        { "ffm", 15 }, { "drv", 16 }, { "gld", 17 }, { "mix", 18 }, { "psp", 19 },
        { "e1a", 20 }, { "e2a", 21 }, { "e3a", 22 }, { "e1d", 24 }, { "e2d", 25 }, { "e3d", 26 },
        { "e1s", 28 }, { "e2s", 29 }, { "e3s", 30 }, { "e1r", 32 }, { "e2r", 33 }, { "e3r", 34 },
        { "l1s", 36 }, { "l2s", 37 }, { "l3s", 38 },
        { "xdt", 40 }, { "xdf", 41 }, { "xdl", 42 }, { "xrl", 43 }, { "agl", 44 },
    };

    // Positions 8, 23, 27, 31, 35 and 39 are absent from the map, so they are never returned.
    auto found = destinations.find (paramId);
    return found != destinations.end() ? found->second : -1;
}

juce::String modSourceName (int source)
{
    const auto& sources = modSourceChoices();
    return juce::isPositiveAndBelow (source, sources.size()) ? sources.text (source) : juce::String (source);
}
