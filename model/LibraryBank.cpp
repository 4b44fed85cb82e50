#include "LibraryBank.h"
#include "Program.h"

#include <algorithm>

namespace
{
    // A stored message is taken as it is, so the layout byte, the part byte and the bytes no parameter covers
    // survive a trip through the librarian. It must still be one the synth can receive: a status byte inside
    // would be refused by every send and written into bank files as it is.
    bool isStoredMessage (const juce::uint8* message)
    {
        return isProgramSysEx (message, programSysExSize, programSysExSize);
    }

    bool convertLegacyMessage (const juce::uint8* message, ProgramEntry& entry)
    {
        // Checked before decoding, so that skipping junk byte by byte does not decode INIT at every byte.
        if (! isProgramSysEx (message, legacyProgramSysExSize, legacyProgramSysExSize))
            return false;

        Program program;

        if (! program.fromSysEx (message, legacyProgramSysExSize))
            return false;

        entry.data = program.toSysEx (-1);
        return true;
    }
} // namespace

bool Bank::select (int index, bool toggle, bool range)
{
    const int count = (int) entries.size();

    if (! juce::isPositiveAndBelow (index, count))
        return false;

    if (range && juce::isPositiveAndBelow (anchor, count))
    {
        for (int i = juce::jmin (anchor, index); i <= juce::jmax (anchor, index); ++i)
            entries[(size_t) i].selected = true;
    }
    else if (toggle)
    {
        entries[(size_t) index].selected = ! entries[(size_t) index].selected;
    }
    else
    {
        for (auto& entry : entries)
            entry.selected = false;

        entries[(size_t) index].selected = true;
    }

    if (entries[(size_t) index].selected)
        anchor = index;

    return true;
}

void Bank::clearSelection()
{
    for (auto& entry : entries)
        entry.selected = false;

    anchor = -1;
}

juce::MemoryBlock Bank::toSysEx (int firmware) const
{
    juce::MemoryBlock bytes;

    for (const auto& entry : entries)
    {
        if (firmware == 2)
        {
            Program program;

            if (program.fromSysEx (entry.data.data(), (int) entry.data.size()))
            {
                const auto legacy = program.toLegacySysEx (-1);
                bytes.append (legacy.data(), legacy.size());
                continue;
            }
        }

        bytes.append (entry.data.data(), entry.data.size());
    }

    return bytes;
}

int parseSysExPrograms (const juce::uint8* data, int size, std::vector<ProgramEntry>& target)
{
    if (data == nullptr)
        return 0;

    int found = 0;

    // Most files are nothing but stored messages: room for all of them at once.
    target.reserve (target.size() + (size_t) std::max (0, size) / programSysExSize);

    for (int position = 0; position < size;)
    {
        const auto* message = data + position;
        const int remaining = size - position;
        ProgramEntry entry;

        if (remaining >= programSysExSize && isStoredMessage (message))
        {
            std::copy (message, message + programSysExSize, entry.data.begin());
            position += programSysExSize;
        }
        else if (remaining >= legacyProgramSysExSize && convertLegacyMessage (message, entry))
        {
            position += legacyProgramSysExSize;
        }
        else
        {
            ++position;
            continue;
        }

        target.push_back (entry);
        ++found;
    }

    return found;
}
