#include "FuzzSupport.h"
#include "KeptFiles.h"
#include "Utf8Bytes.h"

#include <unordered_set>

// The settings file's record of the kept files made, a value anyone may have written: what a write keeps of it is
// identities only, each once, in the record's order, every one whose kept file is there, within the bound on those
// gone, and reads back as itself.

namespace
{
    // Near the times the seeds' identities carry, so that the age rule is explored too.
    const juce::Time now ((juce::int64) 1750000000000);
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // As the settings file's reader hands over its values: UTF-8 throughout, stray bytes taken as Latin-1.
    const auto text = withStrayBytesAsLatin1 (data, size);
    const auto record = KeptFiles::recordOf (juce::String::fromUTF8 (static_cast<const char*> (text.getData()), (int) text.getSize()));

    // Every third word stands for a kept file still beside the settings file.
    juce::StringArray there;

    for (int i = 0; i < record.size(); i += 3)
        there.add (record[i]);

    const std::unordered_set<juce::String> present (there.begin(), there.end());
    const auto kept = KeptFiles::remembered (record, there, now);
    const std::unordered_set<juce::String> keptOnce (kept.begin(), kept.end());
    fuzz::require (keptOnce.size() == (size_t) kept.size(), "the record keeps an identity twice");

    int gone = 0;
    int from = 0;

    for (const auto& entry : kept)
    {
        fuzz::require (KeptChanges::isId (entry), "the record keeps a word that is no identity");

        // A subsequence of the record: its order, and nothing it didn't hold.
        while (from < record.size() && record[from] != entry)
            ++from;

        fuzz::require (from < record.size(), "the record's order changed, or it gained an entry");
        ++from;

        if (present.count (entry) == 0)
            ++gone;
    }

    fuzz::require (gone <= KeptFiles::maxRemembered, "the record remembers more than its bound");

    for (const auto& entry : there)
        fuzz::require (! KeptChanges::isId (entry) || keptOnce.count (entry) > 0, "the record forgot a kept file that is there");

    fuzz::require (KeptFiles::recordOf (KeptFiles::recordValue (kept, {})) == kept, "the record kept doesn't read back as itself");
    return 0;
}
