#include "FullBank.h"
#include "Library.h"
#include "SettingsFile.h"

#include <benchmark/benchmark.h>

// What the first plug-in instance of a process pays at start-up with a well-used librarian: reading a settings
// file that holds three full banks.
static void LoadSettingsWithThreeFullBanks (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("sorvane-benchmark", {}, false);
    folder.createDirectory();
    const auto file = folder.getChildFile ("Sorvane.settings");

    {
        auto properties = openSettingsFile (file);
        const auto text = fullBankFile (false).toBase64Encoding();

        for (int bank = 0; bank < 3; ++bank)
        {
            properties->setValue ("bank" + juce::String (bank) + "name", "Bank " + juce::String (bank + 1));
            properties->setValue ("bank" + juce::String (bank) + "v3", text);
        }

        properties->saveIfNeeded();
    }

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
