#include "StoreWorker.h"

#include "Library.h"
#include "LibraryChanges.h"
#include "LongestStep.h"
#include "SettingsLock.h"
#include "StoreFiles.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#endif

// One of the processes the store tests start on one settings file. It prints what it is asked to, then, on its last
// line, the longest the message thread was held up by the store: its construction, a change, or any message of the
// store the message loop handled.
//
//   store_worker hold <settings> <ms> <release>       takes the lock, prints "held", keeps it ms or until the file
//                                                     release is there, lets it go
//   store_worker hold-open <file> <ms>                (Windows) keeps the file open without delete sharing, as a
//                                                     backup program may; prints "held"
//   store_worker change <settings> <id> <count> <start>
//                                                     from the moment start (juce::Time's milliseconds), so that
//                                                     workers started one after another change at once, makes count
//                                                     pairs of changes (a received program, a clipboard slot) as fast
//                                                     as they come, then waits until they are saved
//   store_worker rename <settings> <id> <count> <start>
//                                                     the same with changes that keep the file's size: a clipboard
//                                                     slot of its own renamed count times ("W<id>-<k>")
//   store_worker change-and-close <settings> <id>     one change, then the store goes at once
//   store_worker change-and-report <settings> <id> <ms> <wait> <limit>
//                                                     one change; prints "status <text>" once the store told the status
//                                                     line something or saved the change, or after ms, then waits up
//                                                     to wait ms for it to be saved and prints "saved" or "waiting";
//                                                     with a limit above 0, no file of more than limit bytes can be
//                                                     written
//   store_worker start-and-die <settings> <what>      starts a store, which makes what was kept, and ends the process
//                                                     at once, with exit code 3, when the first file of that kind it
//                                                     writes ("kept" file, "bank" file, "settings" file) has its new
//                                                     bytes written and is about to take its place: a kill at that
//                                                     moment
//
// The construction, which waits a little for the first read, and the close, which waits for what is still to be
// written, are timed apart: they are no part of what the message thread does while the plug-in runs. Before the
// longest, it prints how many calls that may wait on the disk or the lock the message thread made, construction
// and close included ("message-thread waits <n>"): none, on a machine however loaded.

namespace
{
    void waitUntil (juce::int64 startAt)
    {
        while (juce::Time::currentTimeMillis() < startAt)
            juce::Thread::sleep (1);
    }

    void limitFileSize (juce::int64 bytes)
    {
#if JUCE_WINDOWS
        juce::ignoreUnused (bytes);
#else
        // A full disk, as near as a test gets to one: every write past the limit fails, and the signal that would
        // end the process is ignored, as a host would.
        std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit { (rlim_t) bytes, (rlim_t) bytes };
        setrlimit (RLIMIT_FSIZE, &limit);
#endif
    }

    int holdOpen (const juce::File& file, int ms)
    {
#if JUCE_WINDOWS
        const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return 1;

        std::cout << "held" << std::endl;
        juce::Thread::sleep (ms);
        CloseHandle (handle);
        return 0;
#else
        juce::ignoreUnused (file, ms);
        return 2;
#endif
    }
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::StringArray args (argv + 1, argc - 1);

    if (args.size() < 2)
        return 2;

    const juce::String mode = args[0];
    const juce::File settings (args[1]);

    if (mode == "start-and-die" && args.size() >= 3)
    {
        StoreFiles::setTemporaryWritten ([settings, what = args[2]] (const juce::File&, const juce::File& target)
                                         {
                                             const auto kind = target == settings                ? "settings"
                                                               : target.hasFileExtension ("syx") ? "bank"
                                                                                                 : "kept";

                                             if (what == kind)
                                                 std::_Exit (3);
                                         });
        const Library library (settings);
        juce::Thread::sleep (30000);
        return 0;
    }

    if (args.size() < 3)
        return 2;

    if (mode == "hold")
    {
        SettingsLock lock (settings);

        if (lock.enter (30000) != SettingsLock::Outcome::held)
            return 1;

        std::cout << "held" << std::endl;
        const auto until = juce::Time::getMillisecondCounterHiRes() + args[2].getDoubleValue();
        const juce::File release (args[3]);

        while (juce::Time::getMillisecondCounterHiRes() < until && ! release.exists())
            juce::Thread::sleep (5);

        lock.exit();
        return 0;
    }

    if (mode == "hold-open")
        return holdOpen (settings, args[2].getIntValue());

    const auto id = args[2].getIntValue();

    if (mode == "change-and-report" && args[5].getLargeIntValue() > 0)
        limitFileSize (args[5].getLargeIntValue());

    // Counted from before the store is made: its thread does all of that, never the message thread.
    std::atomic<int> messageThreadWaits { 0 };
    StoreFiles::setWaitSeen ([&messageThreadWaits]
                             {
                                 if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                                     ++messageThreadWaits;
                             });

    const auto started = LongestStep::now();
    auto library = std::make_unique<Library> (settings);
    std::cout << "start " << LongestStep::now() - started << std::endl;
    LongestStep longest;

    const auto saved = [&library]
    {
        return ! library->hasWaitingChanges();
    };

    if (mode == "change" || mode == "rename")
    {
        const auto count = args[3].getIntValue();
        waitUntil (args[4].getLargeIntValue());

        for (int k = 0; k < count; ++k)
        {
            longest.time ([&]
                          {
                              if (mode == "rename")
                              {
                                  library->change (LibraryChanges::renameClipSlot (StoreWorker::sectionKeyFor (id, 0, 1), StoreWorker::slotFor (id, 0, 1), StoreWorker::programName (id, k)));
                                  return;
                              }

                              Program program;
                              program.name = StoreWorker::programName (id, k);
                              library->change (LibraryChanges::appendReceived (StoreWorker::bankFor (k), program));
                              library->change (LibraryChanges::storeClipSlot (StoreWorker::sectionKeyFor (id, k, count), StoreWorker::slotFor (id, k, count), { id, k }));
                          });
            longest.pumpUntil ([]
                               {
                                   return false;
                               },
                               2);
        }

        longest.pumpUntil (saved, 30000);
    }
    else if (mode == "change-and-close")
    {
        Program program;
        program.name = StoreWorker::programName (id, 0);
        longest.time ([&]
                      {
                          library->change (LibraryChanges::appendReceived (StoreWorker::bankFor (0), program));
                          library->change (LibraryChanges::storeClipSlot (StoreWorker::sectionKeyFor (id, 0, 1), StoreWorker::slotFor (id, 0, 1), { id, 0 }));
                      });
    }
    else if (mode == "change-and-report")
    {
        Program program;
        program.name = StoreWorker::programName (id, 0);
        longest.time ([&]
                      {
                          library->change (LibraryChanges::appendReceived (StoreWorker::bankFor (0), program));
                      });
        longest.pumpUntil ([&]
                           {
                               return library->fileStatusCount > 0 || saved();
                           },
                           args[3].getIntValue());
        std::cout << "status " << library->fileStatus << std::endl;
        longest.pumpUntil (saved, args[4].getIntValue());
        std::cout << (saved() ? "saved" : "waiting") << std::endl;
    }
    else
    {
        return 2;
    }

    // What still waits is written as the store goes, or kept beside the file for the next start.
    library.reset();
    std::cout << "message-thread waits " << messageThreadWaits.load() << std::endl;
    std::cout << "longest " << longest.ms << std::endl;
    return 0;
}
