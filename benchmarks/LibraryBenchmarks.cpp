#include "FullBank.h"
#include "Library.h"
#include "LibraryChanges.h"
#include "LongestStep.h"
#include "SettingsFile.h"

#include <benchmark/benchmark.h>

// The shared store at its capacity: three banks of 10,000 programs (an 8.6 MB settings file). Each benchmark's time
// is how long until the work is in the file or shown; "longest_ms" is the longest the message thread was held by one
// call or one message of the store in any round.

namespace
{
    juce::File scratchFolder()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("sorvane-benchmark", {}, false);
        folder.createDirectory();
        return folder;
    }

    /** Programs that differ from each other, count of them. */
    Bank bankOf (size_t count, const juce::String& prefix)
    {
        const auto programs = fullBank();
        Bank bank;
        bank.entries.reserve (count);

        for (size_t i = 0; i < count; ++i)
        {
            auto program = programs[i % programs.size()];
            program.name = prefix + juce::String ((int) i);
            bank.entries.push_back ({ program.toSysEx (-1), false });
        }

        return bank;
    }

    /** Banks of 10,000, 10,000 and the third of thirdBank programs. */
    void writeBanks (const juce::File& file, size_t thirdBank = maxBankPrograms)
    {
        SettingsValues values;

        for (int bank = 0; bank < 3; ++bank)
        {
            values[bankKey (bank, "name")] = "Bank " + juce::String (bank + 1);
            values[bankKey (bank, "v3")] = programsValue (bankOf (bank == 2 ? thirdBank : maxBankPrograms, juce::String (bank)));
        }

        writeSettingsFile (file, values);
    }

    double now()
    {
        return LongestStep::now();
    }

    struct Fixture
    {
        explicit Fixture (size_t thirdBank = maxBankPrograms) { writeBanks (file, thirdBank); }
        ~Fixture() { folder.deleteRecursively(); }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File folder = scratchFolder();
        juce::File file = folder.getChildFile ("Sorvane.settings");
    };

    /** The manual time is how long until doneMs; the counter the longest message-thread step of any round. */
    void report (benchmark::State& state, const LongestStep& longest, double doneMs)
    {
        state.SetIterationTime (doneMs / 1000.0);
        const auto previous = state.counters.count ("longest_ms") != 0 ? (double) state.counters["longest_ms"] : 0.0;
        state.counters["longest_ms"] = std::max (previous, longest.ms);
    }
} // namespace

// What the first plug-in instance of a process pays at start-up: the store's thread reads the file while the
// constructor waits for it (at most 100 ms).
static void StoreStartAtCapacity (benchmark::State& state)
{
    Fixture fixture;

    for (auto _ : state)
    {
        LongestStep longest;
        const auto start = now();
        std::unique_ptr<Library> library;
        longest.time ([&]
                      {
                          library = std::make_unique<Library> (fixture.file);
                      });
        longest.pumpUntil ([&]
                           {
                               return library->banks[2].entries.size() == maxBankPrograms;
                           },
                           30000);
        report (state, longest, now() - start);

        if (library->banks[0].entries.size() != maxBankPrograms)
            state.SkipWithError ("the banks did not load");
    }
}
BENCHMARK (StoreStartAtCapacity)->UseManualTime()->Unit (benchmark::kMillisecond);

// One librarian action, and one program received from the synth, until it is in the file.
static void StoreChangeAtCapacity (benchmark::State& state)
{
    Fixture fixture (maxBankPrograms - 100);
    Library library (fixture.file);
    library.waitUntilSaved (30000);
    const bool received = state.range (0) != 0;
    int round = 0;

    for (auto _ : state)
    {
        LongestStep longest;
        const auto start = now();
        longest.time ([&]
                      {
                          library.change (received ? LibraryChanges::appendReceived (2, Program())
                                                   : LibraryChanges::renameBank (1, "Round " + juce::String (round)));
                      });
        longest.pumpUntil ([&]
                           {
                               return ! library.hasWaitingChanges();
                           },
                           30000);
        report (state, longest, now() - start);
        ++round;
    }

    if (library.banks[2].entries.size() > maxBankPrograms)
        state.SkipWithError ("too many rounds");
}
BENCHMARK (StoreChangeAtCapacity)->Arg (0)->Arg (1)->Iterations (50)->UseManualTime()->Unit (benchmark::kMillisecond);

// What another process saved, shown here after a refresh.
static void StoreRefreshAtCapacity (benchmark::State& state)
{
    Fixture fixture;
    Library library (fixture.file), other (fixture.file);
    library.waitUntilSaved (30000);
    other.waitUntilSaved (30000);
    int round = 0;

    for (auto _ : state)
    {
        const auto name = "Other " + juce::String (round++);
        other.change (LibraryChanges::renameBank (0, name));
        other.waitUntilSaved (30000);

        LongestStep longest;
        const auto start = now();
        bool shown = false;
        longest.time ([&]
                      {
                          library.refreshFromFile ([&shown]
                                                   {
                                                       shown = true;
                                                   });
                      });
        longest.pumpUntil ([&]
                           {
                               return shown;
                           },
                           30000);
        report (state, longest, now() - start);

        if (library.banks[0].name != name)
            state.SkipWithError ("the other process's change was not shown");
    }
}
BENCHMARK (StoreRefreshAtCapacity)->UseManualTime()->Unit (benchmark::kMillisecond);

namespace
{
    /** A thousand programs arriving from the synth as fast as the message thread takes them, until all of them are
        saved: how long that took, and the longest the message thread was held. */
    double receiveThousand (Library& library, int bank, const juce::String& prefix, LongestStep& longest)
    {
        const auto start = now();
        Program program;

        for (int i = 0; i < 1000; ++i)
        {
            program.name = prefix + juce::String (i);
            longest.time ([&]
                          {
                              library.change (LibraryChanges::appendReceived (bank, program));
                          });

            // What else the message thread does between two programs: the store's news among it.
            longest.time ([&]
                          {
                              juce::dispatchNextMessageOnSystemQueue (true);
                          });
        }

        longest.pumpUntil ([&]
                           {
                               return ! library.hasWaitingChanges();
                           },
                           30000);
        return now() - start;
    }
} // namespace

// A thousand programs into the bank that has room for them.
static void StoreBurstAtCapacity (benchmark::State& state)
{
    for (auto _ : state)
    {
        Fixture fixture (maxBankPrograms - 1000);
        Library library (fixture.file);
        library.waitUntilSaved (30000);

        LongestStep longest;
        report (state, longest, receiveThousand (library, 2, "Burst", longest));

        if (loadSettingsFile (fixture.file).values[bankKey (2, "v3")] != programsValue (library.banks[2])
            || library.banks[2].entries.size() != maxBankPrograms)
            state.SkipWithError ("not every program was saved");
    }
}
BENCHMARK (StoreBurstAtCapacity)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);

// The same thousand into a bank that is full: each refusal writes the bank file that holds them again, whole.
static void StoreRefusedBurstAtCapacity (benchmark::State& state)
{
    for (auto _ : state)
    {
        Fixture fixture;
        Library library (fixture.file);
        library.waitUntilSaved (30000);

        LongestStep longest;
        report (state, longest, receiveThousand (library, 2, "Refused", longest));

        if (fixture.file.getSiblingFile ("Sorvane-bank3-full.MM2-BANK.syx").getSize() != 1000 * programSysExSize)
            state.SkipWithError ("not every program is in the one bank file");
    }
}
BENCHMARK (StoreRefusedBurstAtCapacity)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
