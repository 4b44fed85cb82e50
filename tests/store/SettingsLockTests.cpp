#include "FileFaults.h"
#include "ScratchFolder.h"
#include "SettingsLock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    using Outcome = SettingsLock::Outcome;

    /** A way to spoil the lock file's place, named for the test's trace. */
    struct Case
    {
        const char* name;
        std::function<Mend (const juce::File& lock)> spoil;
    };

    class SettingsLockTest : public ::testing::Test
    {
    protected:
        void TearDown() override { folder.deleteRecursively(); }

        static double millisecondsSince (double start) { return juce::Time::getMillisecondCounterHiRes() - start; }

        /** Runs check on the settings file of each case, once its lock file's place is spoiled. */
        void forEach (const std::vector<Case>& cases, const juce::String& settingsPath, const std::function<void (const juce::File& settings, const Mend& mend)>& check)
        {
            juce::StringArray notHere;

            for (size_t i = 0; i < cases.size(); ++i)
            {
                SCOPED_TRACE (cases[i].name);
                const auto caseSettings = folder.getChildFile ("case " + juce::String (i)).getChildFile (settingsPath);
                caseSettings.getParentDirectory().getParentDirectory().createDirectory();

                if (const auto mend = cases[i].spoil (SettingsLock::lockFileFor (caseSettings)))
                    check (caseSettings, mend);
                else
                    notHere.add (cases[i].name);
            }

            reportCasesNotMadeHere (notHere, cases.size());
        }

        const juce::File folder = makeScratchFolder ("SettingsLock");
        const juce::File settings = folder.getChildFile ("Sorvane.settings");
    };
} // namespace

TEST_F (SettingsLockTest, ExcludesAnotherHolderUntilItLetsGo)
{
    SettingsLock first (settings), second (settings);
    ASSERT_EQ (first.enter (0), Outcome::held);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (second.enter (50), Outcome::busy);
    EXPECT_GE (millisecondsSince (start), 45.0);

    {
        const HeldSettingsLock scoped (second, 0);
        EXPECT_FALSE (scoped);
        EXPECT_EQ (scoped.getOutcome(), Outcome::busy);
    }

    // Let go while the other waits: the waiter gets it.
    std::thread holder ([&]
                        {
                            juce::Thread::sleep (50);
                            first.exit();
                        });
    EXPECT_EQ (second.enter (30000), Outcome::held);
    holder.join();
    second.exit();

    {
        const HeldSettingsLock scoped (first, 0);
        EXPECT_TRUE (scoped);
        EXPECT_EQ (second.enter (0), Outcome::busy);
    }

    EXPECT_EQ (second.enter (0), Outcome::held);
    second.exit();
    EXPECT_TRUE (SettingsLock::lockFileFor (settings).existsAsFile());
}

// Another user's lock file, or one made read-only, can't be opened for writing, but both systems lock a file opened
// for reading.
TEST_F (SettingsLockTest, LockFileThatCanOnlyBeReadStillLocks)
{
    std::vector<Case> cases { { "a read-only lock file", makeUnwritable } };

#if JUCE_WINDOWS
    // Wine lets root write a read-only file; a program that lets others only read the file stops it everywhere.
    cases.push_back ({ "a lock file another program lets be read only", [] (const juce::File& lock) -> Mend
                       {
                           const auto handle = CreateFileW (lock.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

                           if (handle == INVALID_HANDLE_VALUE)
                               return {};

                           auto holder = std::shared_ptr<void> (handle, CloseHandle);
                           return [holder]() mutable
                           {
                               holder.reset();
                           };
                       } });
#endif

    // A case counts only where it really keeps this process from writing the lock file.
    for (auto& c : cases)
        c.spoil = [spoil = c.spoil] (const juce::File& lock) -> Mend
        {
            if (! lock.create())
                return {};

            auto mend = spoil (lock);
            return canBeWritten (lock) ? Mend() : mend;
        };

    forEach (cases, settings.getFileName(), [] (const juce::File& caseSettings, const Mend& mend)
             {
                 SettingsLock first (caseSettings), second (caseSettings);
                 EXPECT_EQ (first.enter (0), Outcome::held);
                 EXPECT_EQ (second.enter (0), Outcome::busy);
                 first.exit();
                 EXPECT_EQ (second.enter (0), Outcome::held);
                 second.exit();
                 mend();
             });
}

// Where no lock file can be opened, waiting won't help: the lock says so at once, and why, and holds as soon as the
// fault is mended, without a new lock object.
TEST_F (SettingsLockTest, UnavailableWhereNoLockFileCanBeUntilMended)
{
    std::vector<Case> cases {
        { "a folder in the lock file's place", [] (const juce::File& lock) -> Mend
          {
              lock.createDirectory();
              return [lock]
              {
                  lock.deleteRecursively();
              };
          } },
        { "a file in the folder's place", [] (const juce::File& lock) -> Mend
          {
              const auto blocked = lock.getParentDirectory();
              blocked.create();
              return [blocked]
              {
                  blocked.deleteFile();
              };
          } },
    };

#if ! JUCE_WINDOWS
    // Windows' read-only attribute doesn't keep files out of a folder.
    cases.push_back ({ "a folder that can't be written", [] (const juce::File& lock)
                       {
                           lock.getParentDirectory().createDirectory();
                           return makeUnwritable (lock.getParentDirectory());
                       } });
#endif

    forEach (cases, "inner/Sorvane.settings", [] (const juce::File& caseSettings, const Mend& mend)
             {
                 // Said at once, not after the wait, which is far longer than a loaded machine's delays.
                 SettingsLock lock (caseSettings);
                 const auto start = juce::Time::getMillisecondCounterHiRes();
                 EXPECT_EQ (lock.enter (60000), Outcome::unavailable);
                 EXPECT_LT (millisecondsSince (start), 10000.0);
                 EXPECT_TRUE (lock.lockFailure().isNotEmpty());

                 mend();
                 EXPECT_EQ (lock.enter (0), Outcome::held);
                 lock.exit();
             });
}
