#include "Program.h"
#include "LegacyConversion.h"

#include <cstring>

namespace
{
// Only 0 and 1 name a part; files, banks and the librarian pass -1 for "no part".
juce::uint8 partByte (int part) noexcept
{
    return (juce::uint8) ((unsigned int) part < 2u ? part + 1 : 3);
}

// A value's bytes must lie between the name and the closing F7; entries without an offset never fit.
bool fitsBody (const ParamDef& def, int size) noexcept
{
    const int last = def.sysexOffset + (def.wide ? 1 : 0);
    return def.sysexOffset >= programNameOffset + programNameLength && last < size - 1;
}

int readValue (const juce::uint8* data, const ParamDef& def) noexcept
{
    const int offset = def.sysexOffset;
    return def.wide ? data[offset] * 128 + data[offset + 1] : data[offset];
}

void writeValue (juce::uint8* data, const ParamDef& def, int value) noexcept
{
    const int offset = def.sysexOffset;

    if (def.wide)
    {
        data[offset] = (juce::uint8) ((value >> 7) & 0x7F);
        data[offset + 1] = (juce::uint8) (value & 0x7F);
    }
    else
    {
        data[offset] = (juce::uint8) (value & 0x7F);
    }
}

void writeHeader (juce::uint8* data, int part) noexcept
{
    std::copy (programSysExHeader.begin(), programSysExHeader.end(), data);
    data[6] = partByte (part);
}

// Where a firmware-2 message's values land in a program, worked out once from the two tables, so that decoding
// is byte work: no id is looked up while a message is read.
struct LegacyLayout
{
    struct Field
    {
        const ParamDef* legacy;     // in the firmware-2 table's order, only those inside the 176-byte body
        int current;                // index of the current entry with the same id, -1 when there is none
        bool filterCharacter;       // firmware 2's "fch", which the current table keeps as "fcv"
    };

    struct ModSlot
    {
        size_t source, destination, amount;
    };

    LegacyLayout()
    {
        auto& defs = paramDefs();

        for (auto& def : defs)
            defaults.push_back (def.clamp (def.defaultValue));

        for (auto& def : legacyParamDefs())
        {
            if (! fitsBody (def, legacyProgramSysExSize))
                continue;

            const auto index = findParam (def.id);
            fields.push_back ({ &def, std::strcmp (defs[(size_t) index].id, def.id) == 0 ? index : -1,
                                std::strcmp (def.id, "fch") == 0 });
        }

        filterCharacter = (size_t) findParam ("fcv");
        drive = (size_t) findParam ("drv");

        // Firmware 2's ten matrix slots, in its own order: "m1" to "m9", then "m0".
        for (char slot : { '1', '2', '3', '4', '5', '6', '7', '8', '9', '0' })
        {
            const char source[] { 'm', slot, 's', 0 };
            const char destination[] { 'm', slot, 'd', 0 };
            const char amount[] { 'm', slot, 'a', 0 };
            modSlots.push_back ({ (size_t) findParam (source), (size_t) findParam (destination),
                                  (size_t) findParam (amount) });
        }
    }

    std::vector<Field> fields;
    std::vector<int> defaults;      // the current table's defaults, clamped
    std::vector<ModSlot> modSlots;
    size_t filterCharacter = 0, drive = 0;
};

const LegacyLayout& legacyLayout()
{
    static const LegacyLayout layout;
    return layout;
}

// Drive 0 reads "Off" on the current firmware, so a firmware-2 program that modulates Drive would lose that
// modulation; Drive 1 keeps it. Destinations are compared after conversion, in current numbering.
void switchOnModulatedDrive (const LegacyLayout& layout, std::vector<int>& values) noexcept
{
    for (auto& slot : layout.modSlots)
    {
        if (values[slot.destination] == 16 && values[slot.source] != 0 && values[slot.amount] != 128)
        {
            if (values[layout.drive] == 0)
                values[layout.drive] = 1;

            return;
        }
    }
}

std::vector<int> decodeLegacyValues (const juce::uint8* data)
{
    auto& layout = legacyLayout();
    auto& defs = paramDefs();
    auto values = layout.defaults;

    // What firmware 2 lacks (matrix slots 11 and 12, step modifiers, keyboard and chords) stays at its default.
    for (auto& field : layout.fields)
    {
        const int raw = readValue (data, *field.legacy);

        // Firmware 2's filter character lives in "fcv"; the current "fch" is the firmware-3 filter model.
        if (field.filterCharacter)
            values[layout.filterCharacter] = juce::jmin (raw, 3);

        if (field.current >= 0)
        {
            auto& def = defs[(size_t) field.current];
            values[(size_t) field.current] = def.clamp (legacyToCurrentValue (field.legacy->id, raw));
        }
    }

    switchOnModulatedDrive (layout, values);
    return values;
}

struct InitProgram
{
    juce::String name = programNameFromSysEx (initProgramSysEx.data(), legacyProgramSysExSize);
    std::vector<int> values = decodeLegacyValues (initProgramSysEx.data());
};
}

// Every new program is INIT decoded; the decode is done once and copied.
Program::Program()
{
    static const InitProgram init;
    name = init.name;
    values = init.values;
}

int Program::valueAt (int index) const noexcept
{
    if (juce::isPositiveAndBelow (index, (int) values.size()))
        return values[(size_t) index];

    auto& defs = paramDefs();

    if (! juce::isPositiveAndBelow (index, (int) defs.size()))
        return 0;

    auto& def = defs[(size_t) index];
    return def.clamp (def.defaultValue);
}

bool Program::fromSysEx (const juce::uint8* data, int size)
{
    auto& defs = paramDefs();

    if (isProgramSysEx (data, size, programSysExSize))
    {
        name = programNameFromSysEx (data, size);
        values.resize (defs.size(), 0);

        // "fcv" has no place in this layout and keeps whatever the program held.
        for (size_t i = 0; i < defs.size(); ++i)
            if (fitsBody (defs[i], size))
                values[i] = defs[i].clamp (readValue (data, defs[i]));

        return true;
    }

    if (! isProgramSysEx (data, size, legacyProgramSysExSize))
        return false;

    values = decodeLegacyValues (data);
    name = programNameFromSysEx (data, size);
    return true;
}

std::array<juce::uint8, programSysExSize> Program::toSysEx (int part) const
{
    std::array<juce::uint8, programSysExSize> data {};
    writeHeader (data.data(), part);
    writeProgramName (data.data(), name);

    auto& defs = paramDefs();

    for (size_t i = 0; i < defs.size(); ++i)
        if (fitsBody (defs[i], programSysExSize))
            writeValue (data.data(), defs[i], valueAt ((int) i));

    data.back() = 0xF7;
    return data;
}

std::vector<juce::uint8> Program::toLegacySysEx (int part) const
{
    std::vector<juce::uint8> data ((size_t) legacyProgramSysExSize, 0);
    writeHeader (data.data(), part);
    data[7] = 0x10;
    writeProgramName (data.data(), name);

    auto& defs = paramDefs();

    for (size_t i = 0; i < defs.size(); ++i)
        if (auto* legacy = legacyParamFor ((int) i))
            if (fitsBody (*legacy, legacyProgramSysExSize))
                writeValue (data.data(), *legacy, legacy->clamp (currentToLegacyValue (defs[i].id, valueAt ((int) i))));

    data.back() = 0xF7;
    return data;
}

std::vector<juce::uint8> Program::toSysExFor (int firmware, int part) const
{
    if (firmware == 2)
        return toLegacySysEx (part);

    const auto data = toSysEx (part);
    return { data.begin(), data.end() };
}
