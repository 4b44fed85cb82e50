#include "FuzzSupport.h"
#include "KeptChanges.h"
#include "LibraryChanges.h"

// The changes a store kept beside the settings file at close, read at the next start: a file anyone may have
// written. The first byte chooses what the rest is: a whole kept file (even) or one change's JSON text (odd). What is
// read is written to the same text again, and made on a store's content it leaves whole program messages, banks
// within their capacity and clipboards that read back.

namespace
{
    bool wholeFile (const std::uint8_t* data) { return (data[0] & 1) == 0; }

    LibraryContent someContent()
    {
        LibraryContent content;
        Program program;

        for (int bank = 0; bank < 3; ++bank)
            for (int i = 0; i < 3; ++i)
                applyChange (LibraryChanges::appendReceived (bank, program), content);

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

        applyChange (change, content);
        requireWhole (content);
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

    static const auto start = someContent();
    auto content = start;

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

    for (const auto& change : kept->changes)
        check (change, content);

    return 0;
}
