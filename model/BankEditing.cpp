/*
 * Edits a bank's programs in place: names, categories, order, loading from file bytes, and moving
 * or copying by drag. Names and categories have no fields of their own; they are read from and
 * written into each program's message bytes. Loading parses the bytes first and appends
 * afterwards, so a file without programs leaves the bank alone. Nothing here saves the bank, so
 * the caller acts on the returned result.
 */
#include "BankEditing.h"
#include "ChoiceList.h"
#include "Program.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace
{
    constexpr int categoryOffset = 16;

    bool isEntry (const Bank& bank, int index)
    {
        return juce::isPositiveAndBelow (index, (int) bank.entries.size());
    }

    // Digits as the description carries them; a number too long for any bank stops being read, so a
    // description from elsewhere can't overflow the count.
    int leadingInteger (juce::String::CharPointerType text)
    {
        text = text.findEndOfWhitespace();
        const bool negative = *text == '-';

        if (*text == '-' || *text == '+')
            ++text;

        int value = 0;

        // The bound is tested before each digit, so the value can't pass 999 * 10 + 9 = 9999;
        // "12345" stops at 1234, which is still no bank.
        for (; text.isDigit() && value < 1000; ++text)
            value = value * 10 + (int) (*text - '0');

        return negative ? -value : value;
    }
} // namespace

juce::String defaultBankName (int bankIndex)
{
    return "Bank " + juce::String (bankIndex + 1);
}

juce::String programName (const ProgramEntry& entry)
{
    return programNameFromSysEx (entry.data.data(), (int) entry.data.size());
}

int programCategory (const ProgramEntry& entry)
{
    return entry.data[categoryOffset];
}

bool renameProgram (Bank& bank, int index, const juce::String& text)
{
    if (! isEntry (bank, index))
        return false;

    auto& data = bank.entries[(size_t) index].data;

    // Compared as text before anything is written: the shown name leaves out trailing spaces and
    // whatever follows a zero byte, so writing the same text could still alter bytes.
    if (text == programName (bank.entries[(size_t) index]))
        return false;

    // A different text can still encode to the same bytes, so the result comes from comparing the
    // whole message with this copy.
    const auto before = data;
    writeProgramName (data.data(), text);
    return data != before;
}

bool setProgramCategory (Bank& bank, int index, int category)
{
    // The list has 16 categories, so only 0 to 15 passes and the cast to a byte below loses
    // nothing.
    if (! isEntry (bank, index) || ! juce::isPositiveAndBelow (category, categoryChoices().size()))
        return false;

    auto& byte = bank.entries[(size_t) index].data[categoryOffset];

    if (byte == category)
        return false;

    byte = (juce::uint8) category;
    return true;
}

void sortBank (Bank& bank, BankOrder order)
{
    struct Key
    {
        juce::String name;
        int category;
    };

    // Names are read once, not at every comparison: a large bank makes thousands of them.
    std::vector<Key> keys;
    keys.reserve (bank.entries.size());

    // When sorting by name every key gets category 0, so the category test in the comparison
    // always ties and the name decides.
    for (const auto& entry : bank.entries)
        keys.push_back ({ programName (entry), order == BankOrder::byCategory ? programCategory (entry) : 0 });

    // Indexes are sorted rather than entries, so keys and entries stay matched: names C, A, B give
    // positions 1, 2, 0, and the entries are then copied in that order.
    std::vector<size_t> positions (bank.entries.size());
    std::iota (positions.begin(), positions.end(), size_t { 0 });

    std::stable_sort (positions.begin(), positions.end(), [&keys] (size_t a, size_t b)
                      {
                          if (keys[a].category != keys[b].category)
                              return keys[a].category < keys[b].category;

                          return keys[a].name.compareNatural (keys[b].name, false) < 0;
                      });

    std::vector<ProgramEntry> sorted;
    sorted.reserve (positions.size());

    for (auto position : positions)
        sorted.push_back (bank.entries[position]);

    bank.entries = std::move (sorted);
}

void clearBank (Bank& bank, int bankIndex)
{
    bank.entries.clear();
    bank.anchor = -1;
    bank.name = defaultBankName (bankIndex);
}

std::vector<ProgramEntry> programsInFile (const void* data, size_t size)
{
    std::vector<ProgramEntry> found;

    // The parser takes an int length; a size beyond its range yields no programs instead of a
    // wrapped length.
    if (data != nullptr && size <= (size_t) std::numeric_limits<int>::max())
        parseSysExPrograms (static_cast<const juce::uint8*> (data), (int) size, found);

    return found;
}

void appendProgramsFromFile (Bank& bank, const std::vector<ProgramEntry>& found, const juce::String& fileName)
{
    // Must come before the naming below, or a file without programs would rename an empty bank.
    if (found.empty())
        return;

    // A bank saved as "Name.MM2-BANK.syx" gets its name back when it is loaded into an empty bank.
    if (bank.entries.empty())
        bank.name = fileName.upToFirstOccurrenceOf (".", false, false);

    bank.entries.insert (bank.entries.end(), found.begin(), found.end());
}

int appendProgramsFromFile (Bank& bank, const void* data, size_t size, const juce::String& fileName)
{
    const auto found = programsInFile (data, size);
    appendProgramsFromFile (bank, found, fileName);
    return (int) found.size();
}

void appendProgram (Bank& bank, const Program& program)
{
    ProgramEntry entry;
    entry.data = program.toSysEx (-1);
    bank.entries.push_back (entry);
}

int draggedBankIndex (const juce::String& description)
{
    if (! description.startsWith (programDragPrefix))
        return -1;

    // The offset counts characters while strlen counts bytes; they agree because the prefix is
    // plain ASCII. "prog:2" gives 2, and "prog:3" gives -1.
    const auto bank = leadingInteger (description.getCharPointer() + (int) std::strlen (programDragPrefix));
    return juce::isPositiveAndBelow (bank, 3) ? bank : -1;
}

bool dropSelection (Bank& source, Bank& target, int dropIndex, bool copy)
{
    std::vector<ProgramEntry> dropped;

    // Copied out before the erase below, in bank order, so the dropped programs keep their
    // relative order and the later insert never reads from the vector it is growing.
    for (const auto& entry : source.entries)
        if (entry.selected)
            dropped.push_back (entry);

    if (dropped.empty())
        return false;

    if (! copy)
    {
        // Within one bank the gap is counted in the bank as it was; the programs taken out above it move it up.
        if (&source == &target && dropIndex >= 0)
        {
            // For A B C D E with B and D selected and a drop at 4, two selected programs lie
            // above, so the index becomes 2; A C E then turns into A C B D E. The count can't
            // exceed the index, so the result never goes negative and isn't mistaken for an
            // append.
            const auto above = std::min ((size_t) dropIndex, source.entries.size());
            dropIndex -= (int) std::count_if (source.entries.begin(), source.entries.begin() + (std::ptrdiff_t) above, [] (const ProgramEntry& e)
                                              {
                                                  return e.selected;
                                              });
        }

        source.entries.erase (std::remove_if (source.entries.begin(), source.entries.end(), [] (const ProgramEntry& e)
                                              {
                                                  return e.selected;
                                              }),
                              source.entries.end());
    }

    // Checked after the erase, because a move within one bank has just shortened the target.
    if (dropIndex < 0 || dropIndex > (int) target.entries.size())
        dropIndex = (int) target.entries.size();

    for (auto& entry : dropped)
        entry.selected = false;

    target.entries.insert (target.entries.begin() + dropIndex, dropped.begin(), dropped.end());
    source.clearSelection();
    target.clearSelection();
    return true;
}
