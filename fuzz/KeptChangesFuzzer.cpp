#include "FuzzSupport.h"
#include "KeptChanges.h"
#include "LibraryChanges.h"

// The changes a store kept beside the settings file at close, read at the next start: a file anyone may have
// written. The first byte chooses what the rest is: a whole kept file (bit 0 clear) or one change's JSON text (set),
// and what it is made on: banks of a few programs (bit 1 clear) or a first bank that is full (set), which refuses
// what is added or copied into it. What is read is written to the same text again, a whole file with the bank files
// it names; made on a store's content it leaves whole program messages, banks within their capacity and clipboards
// that read back, and what a full bank refuses is whole messages that had no room.

namespace
{
    bool wholeFile (const std::uint8_t* data) { return (data[0] & 1) == 0; }
    bool firstBankFull (const std::uint8_t* data) { return (data[0] & 2) != 0; }

    LibraryContent someContent (bool full)
    {
        LibraryContent content;
        Program program;

        for (int bank = 0; bank < 3; ++bank)
            for (int i = 0; i < 3; ++i)
                applyChange (LibraryChanges::appendReceived (bank, program), content);

        if (full)
            content.banks[0].entries.resize (maxBankPrograms, content.banks[0].entries.front());

        return content;
    }

    void requireWhole (const LibraryContent& content)
    {
        for (const auto& bank : content.banks)
        {
            fuzz::require (bank.entries.size() <= maxBankPrograms, "a bank took more than its capacity");

            for (const auto& entry : bank.entries)
                fuzz::require (isProgramSysEx (entry.data.data(), programSysExSize, programSysExSize), "a bank holds a message that isn't one");
        }

        fuzz::require (content.clipboards.isReadable() || content.clipboards.text().isNotEmpty(), "the clipboards were lost");
    }

    void check (const LibraryChange& change, LibraryContent& content)
    {
        const auto text = KeptChanges::toJson (change);
        const auto again = KeptChanges::fromJson (text);
        fuzz::require (again.has_value() && KeptChanges::toJson (*again) == text, "a change read back differs from the change written");

        const auto programsBefore = content.banks[0].entries.size() + content.banks[1].entries.size() + content.banks[2].entries.size();
        const auto outcome = applyChange (change, content);
        requireWhole (content);

        if (outcome.notAdded.empty())
            return;

        fuzz::require (juce::isPositiveAndBelow (outcome.fullBank, (int) content.banks.size()), "programs were refused by no bank");
        fuzz::require (content.banks[(size_t) outcome.fullBank].entries.size() + outcome.notAdded.size() > maxBankPrograms,
                       "programs were refused by a bank that had room for them");
        fuzz::require (content.banks[0].entries.size() + content.banks[1].entries.size() + content.banks[2].entries.size() == programsBefore,
                       "a refused change added programs, or lost some");

        for (const auto& program : outcome.notAdded)
            fuzz::require (isProgramSysEx (program.data(), programSysExSize, programSysExSize), "a refused program isn't a whole message");
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    static const auto small = someContent (false);
    static const auto full = someContent (true);

    // Assigned into the same banks each time: a full one is copied, never allocated again.
    static LibraryContent content;
    content = firstBankFull (data) ? full : small;

    if (! wholeFile (data))
    {
        if (const auto change = KeptChanges::fromJson (juce::String::fromUTF8 (reinterpret_cast<const char*> (data + 1), (int) size - 1)))
            check (*change, content);

        return 0;
    }

    const auto kept = KeptChanges::read (data + 1, size - 1);

    if (! kept)
        return 0;

    fuzz::require (kept->id.isNotEmpty() && ! kept->id.containsAnyOf (" \t\r\n"), "a kept file's identity isn't one word of the record");

    const auto written = KeptChanges::fileBytes (*kept);
    const auto again = KeptChanges::read (written.getData(), written.getSize());
    fuzz::require (again.has_value() && again->id == kept->id && again->bankFiles == kept->bankFiles,
                   "a kept file written again doesn't read back with its identity and bank files");

    for (const auto& change : kept->changes)
        check (change, content);

    return 0;
}
