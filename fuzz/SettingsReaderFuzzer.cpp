#include "FuzzSupport.h"
#include "SettingsFile.h"

// The settings file's bytes alone, in any of the forms JUCE writes, read as the store reads them: whatever is read
// writes to a file that reads back to the same values. A compressed file may inflate to a megabyte here rather than
// the store's 32: the bound is tried as often, and each input stays quick.

namespace
{
    constexpr size_t limit = 1 << 20;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto content = parseSettings (data, size, limit);

    if (content.outcome != SettingsContent::Outcome::read)
    {
        fuzz::require (content.values.empty(), "bytes that weren't read gave values");
        return 0;
    }

    const auto written = settingsFileBytes (content.values);
    const auto reread = parseSettings (written.getData(), written.getSize(), limit + written.getSize());
    fuzz::require (reread.outcome == SettingsContent::Outcome::read && ! reread.mended, "written values didn't read back");
    fuzz::require (reread.values == content.values, "values changed on their way through the file");
    return 0;
}
