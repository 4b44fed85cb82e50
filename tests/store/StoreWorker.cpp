#include "StoreWorker.h"

#include "LibraryChanges.h"
#include "MessagePump.h"

#include <iostream>

// One of the processes the store tests start on one settings file. It prints, on its last line, the longest the
// message thread was held up by the store: its construction, a change, or any message the store's timer handled.
//
//   store_worker hold <settings> <ms>              takes the lock, prints "held", keeps it ms, lets it go
//   store_worker change <settings> <id> <count> <start>
//                                                  makes count changes as fast as the lock lets it, from the
//                                                  moment start (juce::Time's milliseconds), so that workers
//                                                  started one after another change at once
//   store_worker change-and-close <settings> <id>  one change, then the store goes at once

namespace
{
    double now()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    struct Longest
    {
        double ms = 0.0;

        template <typename Step>
        void time (Step&& step)
        {
            const auto start = now();
            step();
            ms = std::max (ms, now() - start);
        }
    };

    void change (Library& library, Longest& longest, int id, int k, int changesPerWorker)
    {
        Program program;
        program.name = StoreWorker::programName (id, k);
        longest.time ([&]
                      {
                          library.change (LibraryChanges::appendReceived (StoreWorker::bankFor (k), program));
                      });
        longest.time ([&]
                      {
                          library.change (LibraryChanges::storeClipSlot (StoreWorker::sectionKeyFor (id, k, changesPerWorker),
                                                                         StoreWorker::slotFor (id, k, changesPerWorker),
                                                                         { id, k }));
                      });
    }

    /** The store's timer writes what waits as the lock comes; each message it handles is timed. */
    void letWaitingChangesGo (Library& library, Longest& longest, int forMs)
    {
        const auto end = now() + forMs;

        while (library.hasWaitingChanges() && now() < end)
        {
            bool dispatched = false;
            longest.time ([&]
                          {
                              dispatched = juce::dispatchNextMessageOnSystemQueue (true);
                          });

            if (! dispatched)
                juce::Thread::sleep (1);
        }
    }
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::StringArray args (argv + 1, argc - 1);

    if (args.size() < 3)
        return 2;

    const juce::File settings (args[1]);

    if (args[0] == "hold")
    {
        SettingsLock lock (settings);

        if (! lock.enter (30000))
            return 1;

        std::cout << "held" << std::endl;
        juce::Thread::sleep (args[2].getIntValue());
        lock.exit();
        return 0;
    }

    const auto id = args[2].getIntValue();
    const auto count = args[0] == "change" ? args[3].getIntValue() : 1;
    Longest longest;
    std::unique_ptr<Library> library;
    longest.time ([&]
                  {
                      library = std::make_unique<Library> (settings);
                  });

    if (args[0] == "change")
        while (juce::Time::currentTimeMillis() < args[4].getLargeIntValue())
            juce::Thread::sleep (1);

    for (int k = 0; k < count; ++k)
    {
        change (*library, longest, id, k, count);
        letWaitingChangesGo (*library, longest, 5);
    }

    if (args[0] == "change")
        letWaitingChangesGo (*library, longest, 30000);

    // What still waits is written as the store goes, or kept beside the file for the next start.
    library.reset();
    std::cout << "longest " << longest.ms << std::endl;
    return 0;
}
