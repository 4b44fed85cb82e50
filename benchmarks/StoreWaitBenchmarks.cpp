#include "FileFaults.h"
#include "FullBank.h"
#include "KeptChanges.h"
#include "KeptFiles.h"
#include "Library.h"
#include "LibraryChanges.h"
#include "ScratchFolder.h"
#include "SettingsLock.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

// What the store's thread costs while the plug-in sits idle: with its lock free, with the lock held by another
// holder (a second host that keeps the settings busy) and with no lock to be had at all (a folder that can't be
// written). A host may stay open for hours in either state, so waiting must cost no more than idling.
//
// The store's thread is private, so what is measured is every thread but the main one: the main thread sleeps
// meanwhile and pumps no messages, and JUCE's own threads sleep too, which the free case shows. "cpu_ms_per_s" is
// the CPU those threads used, in ms per second of wall time; "wakeups_per_s" how often per second they were switched
// out (on their own or not), steadier than CPU time on a busy machine.

namespace
{
    constexpr int storeWaitMeasureMs = 2500;

    // Long enough to take in a look at the file's bytes, which an idle store makes every ten seconds.
    constexpr int storeWaitContentLookMs = 12000;

    struct OtherThreadsUsage
    {
        double cpuSeconds = 0.0;
        long switches = 0;
    };

    double cpuSecondsOf (clockid_t clock)
    {
        timespec t {};
        clock_gettime (clock, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    /** What every thread of the process but the calling one has used so far, ended threads among them. */
    OtherThreadsUsage otherThreadsSoFar()
    {
        rusage process {}, self {};
        getrusage (RUSAGE_SELF, &process);
        getrusage (RUSAGE_THREAD, &self);

        return { cpuSecondsOf (CLOCK_PROCESS_CPUTIME_ID) - cpuSecondsOf (CLOCK_THREAD_CPUTIME_ID),
                 (process.ru_nvcsw + process.ru_nivcsw) - (self.ru_nvcsw + self.ru_nivcsw) };
    }

    /** The one iteration: sleeps through the interval in one go, so that the main thread itself adds nothing to
        what is measured. */
    void measureOtherThreads (benchmark::State& state, int measureMs = storeWaitMeasureMs)
    {
        for (auto _ : state)
        {
            const auto start = otherThreadsSoFar();
            const auto wallStart = juce::Time::getMillisecondCounterHiRes();
            juce::Thread::sleep (measureMs);
            const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
            const auto end = otherThreadsSoFar();

            state.SetIterationTime (wall);
            state.counters["cpu_ms_per_s"] = (end.cpuSeconds - start.cpuSeconds) * 1000.0 / wall;
            state.counters["wakeups_per_s"] = (double) (end.switches - start.switches) / wall;
        }
    }

    struct StoreWaitFolder
    {
        ~StoreWaitFolder() { folder.deleteRecursively(); }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File folder = makeScratchFolder ("sorvane-benchmark");
        juce::File file = folder.getChildFile ("Sorvane.settings");
    };

    /** Whether the change handed over still waits, and the status line says why; a case that isn't what it claims
        measures nothing. */
    void expectWaiting (benchmark::State& state, Library& library, const juce::String& status)
    {
        if (library.waitUntilSaved (0))
            state.SkipWithError ("the change was saved: the store never waited");
        else if (library.fileStatus != status)
            state.SkipWithError (("the status line says \"" + library.fileStatus + "\"").toRawUTF8());
    }
} // namespace

// The yardstick: a store whose lock is free, its change saved, looking at the file about once a second.
static void StoreWaitFree (benchmark::State& state)
{
    StoreWaitFolder scratch;
    Library library (scratch.file);
    library.change (LibraryChanges::renameBank (0, "Saved"));

    if (! library.waitUntilSaved (5000))
    {
        state.SkipWithError ("the change was not saved");
        return;
    }

    measureOtherThreads (state);
}
BENCHMARK (StoreWaitFree)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

// Another holder keeps the lock throughout, and a change waits for it: the store tries again every so often.
static void StoreWaitLockHeld (benchmark::State& state)
{
    StoreWaitFolder scratch;
    Library library (scratch.file);
    library.waitUntilSaved (5000);

    SettingsLock elsewhere (scratch.file);

    if (elsewhere.enter (1000) != SettingsLock::Outcome::held)
    {
        state.SkipWithError ("the lock could not be taken");
        return;
    }

    library.change (LibraryChanges::renameBank (0, "Waiting"));

    // A fresh change waits a tenth of a second for the lock before it is shown as waiting, then tries again soon,
    // less and less often; what is measured is the waiting that follows, which lasts as long as the other holder
    // keeps the lock.
    juce::Thread::sleep (2000);
    measureOtherThreads (state);
    expectWaiting (state, library, StoreTexts::waitingForLock);

    // Let go before the store closes, which would otherwise wait for it.
    elsewhere.exit();
}
BENCHMARK (StoreWaitLockHeld)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

// No lock file yet, in a folder that can't be written: there is no lock to wait for, and a change is tried again
// only in case the user mends the folder.
static void StoreWaitFolderUnwritable (benchmark::State& state)
{
    StoreWaitFolder scratch;

    // Mended before the folder is removed, and after the store, declared below it, closed.
    ScopedUnwritable unwritable (scratch.folder);

    if (! unwritable.wasApplied())
    {
        state.SkipWithError ("the scratch folder can't be made unwritable here (needs root's chattr +i or write bits)");
        return;
    }

    Library library (scratch.file);
    library.change (LibraryChanges::renameBank (0, "Not saved"));
    measureOtherThreads (state);
    expectWaiting (state, library, StoreTexts::folderNotWritable);
}
BENCHMARK (StoreWaitFolderUnwritable)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

// A settings file of 29 MB, idle (0) or with a change that waits because the file can't be replaced (1): three
// full banks and the rest a record of kept files made (0), as at capacity, or a record of hundreds of thousands of
// entries alone (1), as damage or another program may leave it. Reading the record must cost no more than the banks.
static void StoreWaitLargeFile (benchmark::State& state)
{
    StoreWaitFolder scratch;
    const auto recordAlone = state.range (0) != 0;
    const auto waiting = state.range (1) != 0;
    SettingsValues values;

    if (! recordAlone)
    {
        const auto programs = fullBank();

        for (int bank = 0; bank < 3; ++bank)
        {
            Bank full;

            for (size_t i = 0; i < maxBankPrograms; ++i)
                full.entries.push_back ({ programs[i % programs.size()].toSysEx (-1), false });

            values[bankKey (bank, "v3")] = programsValue (full);
        }
    }

    const auto id = KeptChanges::newId (KeptChanges::orderOf (juce::Time::getCurrentTime(), 0));
    juce::MemoryOutputStream record;
    size_t total = 0;

    for (const auto& [key, value] : values)
        total += value.getNumBytesAsUTF8();

    for (int i = 0; total + record.getDataSize() < 29 * 1024 * 1024; ++i)
        record << id.substring (0, id.length() - 8) << juce::String::toHexString (i).paddedLeft ('0', 8) << " ";

    values[KeptFiles::recordKey] = record.toString();
    std::optional<ScopedUnwritable> unwritable;

    if (! writeSettingsFile (scratch.file, values))
    {
        state.SkipWithError ("the settings file could not be written");
        return;
    }

    if (waiting && ! unwritable.emplace (scratch.file).wasApplied())
    {
        state.SkipWithError ("the settings file can't be made unwritable here");
        return;
    }

    Library library (scratch.file);

    if (waiting)
        library.change (LibraryChanges::renameBank (0, "Waiting"));

    library.waitUntilSaved (3000);
    measureOtherThreads (state, storeWaitContentLookMs);

    if (waiting)
        expectWaiting (state, library, StoreTexts::cantWrite (StoreFiles::readOnly));
}
BENCHMARK (StoreWaitLargeFile)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
