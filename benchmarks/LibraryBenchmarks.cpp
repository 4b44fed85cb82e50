#include "FullBank.h"
#include "Library.h"
#include "LibraryChanges.h"
#include "SettingsFile.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::File scratchFolder()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("sorvane-benchmark", {}, false);
        folder.createDirectory();
        return folder;
    }

    void writeThreeFullBanks (const juce::File& file)
    {
        const auto text = fullBankFile (false).toBase64Encoding();
        SettingsValues values;

        for (int bank = 0; bank < 3; ++bank)
        {
            values["bank" + juce::String (bank) + "name"] = "Bank " + juce::String (bank + 1);
            values["bank" + juce::String (bank) + "v3"] = text;
        }

        writeSettingsFile (file, values);
    }
} // namespace

// What the first plug-in instance of a process pays at start-up with a well-used librarian: reading a settings
// file that holds three full banks.
static void LoadSettingsWithThreeFullBanks (benchmark::State& state)
{
    const auto folder = scratchFolder();
    const auto file = folder.getChildFile ("Sorvane.settings");

    writeThreeFullBanks (file);

    for (auto _ : state)
    {
        Library library (file);
        benchmark::DoNotOptimize (library.banks[2].entries.size());

        if (library.banks[2].entries.size() != 128)
            state.SkipWithError ("the banks did not load");
    }

    folder.deleteRecursively();
}
BENCHMARK (LoadSettingsWithThreeFullBanks)->Unit (benchmark::kMillisecond);

// What every librarian action costs with a well-used librarian: one change under the lock, written to the file.
// Another process writes between the changes in the second case, so that each one reads the file first.
static void ChangeWithThreeFullBanks (benchmark::State& state)
{
    const auto folder = scratchFolder();
    const auto file = folder.getChildFile ("Sorvane.settings");
    writeThreeFullBanks (file);
    const bool otherWrites = state.range (0) != 0;

    {
        Library library (file), other (file);
        int round = 0;

        for (auto _ : state)
        {
            if (otherWrites)
            {
                state.PauseTiming();
                other.change (LibraryChanges::renameBank (0, "Other " + juce::String (round)));
                state.ResumeTiming();
            }

            library.change (LibraryChanges::renameBank (1, "Round " + juce::String (round++)));
        }

        if (library.banks[0].entries.size() != 128 || library.hasWaitingChanges())
            state.SkipWithError ("the changes were not written");
    }

    folder.deleteRecursively();
}
BENCHMARK (ChangeWithThreeFullBanks)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
