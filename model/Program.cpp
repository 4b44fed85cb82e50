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

// The synth shows 7-bit text: control characters become spaces and anything past 'z' becomes 'z'.
void writeName (juce::uint8* data, const juce::String& name) noexcept
{
    const auto padded = name.paddedRight (' ', programNameLength);
    auto text = padded.getCharPointer();

    for (int i = 0; i < programNameLength; ++i)
    {
        const auto c = (juce::uint32) text.getAndAdvance();
        data[programNameOffset + i] = (juce::uint8) ((c & 0x60) == 0 ? 0x20 : juce::jmin (c & 0x7Fu, 122u));
    }
}

void writeHeader (juce::uint8* data, int part) noexcept
{
    std::copy (programSysExHeader.begin(), programSysExHeader.end(), data);
    data[6] = partByte (part);
}

// Drive 0 reads "Off" on the current firmware, so a firmware-2 program that modulates Drive would lose that
// modulation; Drive 1 keeps it. Destinations are compared after conversion, in current numbering.
void switchOnModulatedDrive (std::vector<int>& values)
{
    bool driveModulated = false;

    for (char slot : { '1', '2', '3', '4', '5', '6', '7', '8', '9', '0' })
    {
        const char source[] { 'm', slot, 's', 0 };
        const char destination[] { 'm', slot, 'd', 0 };
        const char amount[] { 'm', slot, 'a', 0 };

        driveModulated = driveModulated
                      || (values[(size_t) findParam (destination)] == 16
                          && values[(size_t) findParam (source)] != 0
                          && values[(size_t) findParam (amount)] != 128);
    }

    auto& drive = values[(size_t) findParam ("drv")];

    if (driveModulated && drive == 0)
        drive = 1;
}
}

Program::Program()
    : name ("Init")
{
    fromSysEx (initProgramSysEx.data(), (int) initProgramSysEx.size());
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

    std::vector<int> decoded;
    decoded.reserve (defs.size());

    // What firmware 2 lacks (matrix slots 11 and 12, step modifiers, keyboard and chords) stays at its default.
    for (auto& def : defs)
        decoded.push_back (def.clamp (def.defaultValue));

    const auto fcv = (size_t) findParam ("fcv");

    for (auto& def : legacyParamDefs())
    {
        if (! fitsBody (def, size))
            continue;

        const int raw = readValue (data, def);

        // Firmware 2's filter character lives in "fcv"; the current "fch" is the firmware-3 filter model.
        if (std::strcmp (def.id, "fch") == 0)
            decoded[fcv] = juce::jmin (raw, 3);

        const auto index = (size_t) findParam (def.id);

        if (std::strcmp (defs[index].id, def.id) == 0)
            decoded[index] = defs[index].clamp (legacyToCurrentValue (def.id, raw));
    }

    switchOnModulatedDrive (decoded);

    name = programNameFromSysEx (data, size);
    values = std::move (decoded);
    return true;
}

std::array<juce::uint8, programSysExSize> Program::toSysEx (int part) const
{
    std::array<juce::uint8, programSysExSize> data {};
    writeHeader (data.data(), part);
    writeName (data.data(), name);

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
    writeName (data.data(), name);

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
