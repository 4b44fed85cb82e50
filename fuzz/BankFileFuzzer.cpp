#include "FuzzSupport.h"
#include "LibraryBank.h"

// A bank file anyone may have written: every entry the parser finds is a whole stored message, and the bank it
// makes can be written back for either firmware.

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Bank bank;
    const auto found = parseSysExPrograms (static_cast<const juce::uint8*> (data), (int) size, bank.entries);

    fuzz::require (found == (int) bank.entries.size(), "the count differs from the entries appended");
    fuzz::require ((size_t) found * legacyProgramSysExSize <= size, "more programs found than the bytes can hold");

    for (auto& entry : bank.entries)
        fuzz::require (entry.data.front() == 0xF0 && entry.data.back() == 0xF7
                           && entry.data[6] >= 1 && entry.data[6] <= 3,
                       "an entry is not a whole program message");

    // A firmware-3 bank file is the stored messages; parsing it again finds them all.
    const auto current = bank.toSysEx (3);
    std::vector<ProgramEntry> reread;
    parseSysExPrograms (static_cast<const juce::uint8*> (current.getData()), (int) current.getSize(), reread);
    fuzz::require (reread.size() == bank.entries.size(), "a bank file lost programs when read back");

    const auto legacy = bank.toSysEx (2);
    fuzz::require (legacy.getSize() <= current.getSize(), "a firmware-2 bank file is longer than the bank");

    return 0;
}
