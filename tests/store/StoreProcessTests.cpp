#include "StoreWorker.h"

#include "BankEditing.h"
#include "Library.h"
#include "ScratchFolder.h"
#include "StoreTexts.h"

#include <gtest/gtest.h>

namespace
{
    // The longest a change may hold up the message thread, with room for a loaded machine and the sanitizers: a
    // change waits at most about 100 ms for the lock, where it used to wait seconds.
    constexpr double boundMs = 400.0;

    class StoreProcessTest : public ::testing::Test
    {
    protected:
        void TearDown() override { folder.deleteRecursively(); }

        std::unique_ptr<juce::ChildProcess> start (const juce::StringArray& args)
        {
            auto process = std::make_unique<juce::ChildProcess>();
            juce::StringArray command { SORVANE_STORE_WORKER };
            command.addArray (args);
            EXPECT_TRUE (process->start (command));
            return process;
        }

        /** Waits for the worker to end well and gives the longest hold-up it printed. */
        static double longestOf (juce::ChildProcess& process)
        {
            const auto output = process.readAllProcessOutput();
            EXPECT_TRUE (process.waitForProcessToFinish (60000));
            EXPECT_EQ (process.getExitCode(), 0u) << output;
            const auto last = juce::StringArray::fromLines (output.trim()).strings.getLast();
            EXPECT_TRUE (last.startsWith ("longest ")) << output;
            return last.fromFirstOccurrenceOf ("longest ", false, false).getDoubleValue();
        }

        /** Starts a worker that holds the lock, once it holds it. */
        std::unique_ptr<juce::ChildProcess> holdLock (int ms)
        {
            auto holder = start ({ "hold", settings.getFullPathName(), juce::String (ms) });
            char line[5] {};
            EXPECT_EQ (holder->readProcessOutput (line, 4), 4);
            EXPECT_STREQ (line, "held");
            return holder;
        }

        static juce::StringArray programNames (const Library& library)
        {
            juce::StringArray names;

            for (const auto& bank : library.banks)
                for (const auto& entry : bank.entries)
                    names.add (programName (entry));

            return names;
        }

        juce::File folder = makeScratchFolder ("sorvane-store-test");
        juce::File settings = folder.getChildFile ("Sorvane.settings");
        juce::ScopedJuceInitialiser_GUI juceInit;
    };
} // namespace

TEST_F (StoreProcessTest, EveryChangeOfProcessesChangingAtOnceIsThereAtTheEnd)
{
    constexpr int workers = 4, changes = 25;
    const auto startAt = juce::String (juce::Time::currentTimeMillis() + 1000);
    std::vector<std::unique_ptr<juce::ChildProcess>> started;

    for (int id = 0; id < workers; ++id)
        started.push_back (start ({ "change", settings.getFullPathName(), juce::String (id), juce::String (changes), startAt }));

    for (auto& process : started)
        EXPECT_LE (longestOf (*process), boundMs);

    Library library (settings);
    const auto names = programNames (library);
    EXPECT_EQ (names.size(), workers * changes);

    for (int id = 0; id < workers; ++id)
    {
        for (int k = 0; k < changes; ++k)
        {
            SCOPED_TRACE (StoreWorker::programName (id, k));
            EXPECT_TRUE (names.contains (StoreWorker::programName (id, k)));
            auto& slots = library.clipboardsFor (StoreWorker::sectionKeyFor (id, k, changes));
            EXPECT_EQ (slots[(size_t) StoreWorker::slotFor (id, k, changes)].values, (std::vector<int> { id, k }));
        }
    }
}

TEST_F (StoreProcessTest, AChangeMadeWhileAnotherProcessHoldsTheLockIsThereAtTheEnd)
{
    const juce::File keptFile = folder.getChildFile ("Sorvane-unsaved.settings");

    const struct Case
    {
        const char* what;
        int holdMs;
        bool keptForNextStart; // else written as the store went
    } cases[] {
        { "the lock comes while the store goes", 700, false },
        { "the lock stays taken beyond the store's close", 4000, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();

        auto holder = holdLock (c.holdMs);
        auto worker = start ({ "change-and-close", settings.getFullPathName(), "1" });
        EXPECT_LE (longestOf (*worker), boundMs);

        EXPECT_EQ (keptFile.existsAsFile(), c.keptForNextStart);
        EXPECT_EQ (settings.existsAsFile(), ! c.keptForNextStart);
        EXPECT_TRUE (holder->waitForProcessToFinish (30000));

        Library library (settings);
        EXPECT_TRUE (programNames (library).contains (StoreWorker::programName (1, 0)));
        EXPECT_EQ (library.clipboardsFor (StoreWorker::sectionKeyFor (1, 0, 1))[(size_t) StoreWorker::slotFor (1, 0, 1)].values,
                   (std::vector<int> { 1, 0 }));
        EXPECT_EQ (library.fileStatus, c.keptForNextStart ? StoreTexts::keptFromLastClose : juce::String());
        EXPECT_FALSE (keptFile.exists()) << "taken in and removed";
    }
}
