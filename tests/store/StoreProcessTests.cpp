#include "StoreProcessTest.h"

#include "StoreFiles.h"
#include "StoreTexts.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#endif

TEST_F (StoreProcessTest, EveryChangeOfProcessesChangingAtOnceIsThereAtTheEnd)
{
    constexpr int workers = 4, changes = 25;
    const auto startAt = juce::String (juce::Time::currentTimeMillis() + 1000);
    std::vector<std::unique_ptr<juce::ChildProcess>> started;

    for (int id = 0; id < workers; ++id)
        started.push_back (start ({ "change", settings.getFullPathName(), juce::String (id), juce::String (changes), startAt }));

    for (auto& process : started)
        expectMessageThreadFree (finish (*process));

    const auto library = reread();
    const auto names = programNames (*library);
    EXPECT_EQ (names.size(), workers * changes);

    for (int id = 0; id < workers; ++id)
    {
        for (int k = 0; k < changes; ++k)
        {
            SCOPED_TRACE (StoreWorker::programName (id, k));
            EXPECT_TRUE (names.contains (StoreWorker::programName (id, k)));
            const auto& slots = library->clipboardsFor (StoreWorker::sectionKeyFor (id, k, changes));
            EXPECT_EQ (slots[(size_t) StoreWorker::slotFor (id, k, changes)].values, (std::vector<int> { id, k }));
        }
    }
}

TEST_F (StoreProcessTest, ChangesThatKeepTheFileSizeAndARewriteThatPutsItsTimeBackAreAllKept)
{
    // Renames of the same length, several a second in two processes; meanwhile another program rewrites the file in
    // place, the same size, and puts its modification time back, as a sync tool may.
    ASSERT_TRUE (writeSettingsFile (settings, { { "bank2name", "AAAA" } }));
    constexpr int workers = 2, renames = 100;
    const auto startAt = juce::Time::currentTimeMillis() + 1000;
    std::vector<std::unique_ptr<juce::ChildProcess>> started;

    for (int id = 0; id < workers; ++id)
        started.push_back (start ({ "rename", settings.getFullPathName(), juce::String (id), juce::String (renames), juce::String (startAt) }));

    while (juce::Time::currentTimeMillis() < startAt + 100)
        juce::Thread::sleep (1);

    {
        // Under the lock, so that it doesn't race a store's rename over the file: what it does to the file is what
        // counts.
        SettingsLock lock (settings);
        ASSERT_EQ (lock.enter (10000), SettingsLock::Outcome::held);
        const auto before = settings.getLastModificationTime();
        auto bytes = bytesOf (settings);
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
        const auto at = text.indexOf ("\"AAAA\"");
        ASSERT_GE (at, 0);

        {
            juce::FileOutputStream out (settings);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (out.setPosition (at + 1));
            out.write ("BBBB", 4);
        }

        EXPECT_EQ (settings.getSize(), (juce::int64) bytes.getSize());
        settings.setLastModificationTime (before);
    }

    for (auto& process : started)
        expectMessageThreadFree (finish (*process));

    const auto library = reread();
    EXPECT_EQ (library->banks[2].name, "BBBB");

    for (int id = 0; id < workers; ++id)
        EXPECT_EQ (library->clipboardsFor (StoreWorker::sectionKeyFor (id, 0, 1))[(size_t) StoreWorker::slotFor (id, 0, 1)].name,
                   StoreWorker::programName (id, renames - 1));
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
        { "the lock stays taken beyond the store's close", untilLetGo, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();

        // Another process that runs all along: it started before anything was kept, so it leaves kept changes to
        // the next start.
        auto running = std::make_unique<Library> (settings);
        ASSERT_TRUE (running->waitUntilSaved (30000));

        auto holder = holdLock (c.holdMs);
        auto worker = start ({ "change-and-close", settings.getFullPathName(), "1" });
        expectMessageThreadFree (finish (*worker));

        EXPECT_EQ (keptFile.existsAsFile(), c.keptForNextStart);
        EXPECT_EQ (settings.existsAsFile(), ! c.keptForNextStart);
        letGo (*holder);

        // It adds a program before the next start: what was kept is made after it, undoing nothing.
        Program other;
        other.name = StoreWorker::programName (2, 0);
        running->change (LibraryChanges::appendReceived (StoreWorker::bankFor (0), other));
        ASSERT_TRUE (running->waitUntilSaved (30000));
        running.reset();

        const auto library = reread();
        const auto names = programNames (*library);
        EXPECT_EQ (names, c.keptForNextStart ? juce::StringArray (other.name, StoreWorker::programName (1, 0)) : juce::StringArray (StoreWorker::programName (1, 0), other.name));
        EXPECT_EQ (library->clipboardsFor (StoreWorker::sectionKeyFor (1, 0, 1))[(size_t) StoreWorker::slotFor (1, 0, 1)].values,
                   (std::vector<int> { 1, 0 }));
        EXPECT_EQ (library->fileStatus, c.keptForNextStart ? StoreTexts::keptFromLastClose : juce::String());
        EXPECT_FALSE (keptFile.exists()) << "taken in and removed";
    }
}

#if ! JUCE_WINDOWS
TEST_F (StoreProcessTest, AFullDiskLeavesTheFileAsItWasAndTheChangeWaits)
{
    // A file-size limit on the worker stands for a full disk: every write past it fails.
    writeStartingFile (300);
    const auto before = bytesOf (settings);
    ASSERT_GT (before.getSize(), 80000u);

    auto worker = changeAndReport (1, firstWordMs, 500, 40000);
    juce::StringArray printed;
    EXPECT_EQ (statusOf (*worker, printed), StoreTexts::cantWrite ("file too large"));
    const auto report = finish (*worker, printed);
    EXPECT_TRUE (report.has ("waiting"));
    expectMessageThreadFree (report);

    EXPECT_EQ (bytesOf (settings), before) << "the old file, byte for byte";
    EXPECT_TRUE (leftBehind().isEmpty()) << leftBehind().joinIntoString (", ");

    // The change was kept at the close, and the next start writes it.
    const auto library = reread();
    EXPECT_TRUE (programNames (*library).contains (StoreWorker::programName (1, 0)));
    EXPECT_EQ (library->banks[1].entries.size(), 300u);
}
#endif

TEST_F (StoreProcessTest, ASettingsFileThatCantBeReplacedHoldsUpNothingAndIsWrittenOnceItCan)
{
    const auto readOnly = StoreTexts::cantWrite (StoreFiles::readOnly);

    const struct Case
    {
        const char* what;
        bool folder; // else the settings file itself
        bool heldOpen; // another program keeps it open without delete sharing (Windows)
        const juce::String* status; // nullptr: the system's own words
    } cases[]
    {
        { "a settings file that can't be changed", false, false, &readOnly },
#if JUCE_WINDOWS
            { "a settings file another program keeps open", false, true, nullptr },
#else
            { "a folder that can't be written, its lock file there", true, false, &StoreTexts::folderCantBeWritten },
#endif
    };

    juce::StringArray notHere;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        writeStartingFile (10);
        const auto before = bytesOf (settings);

        std::unique_ptr<juce::ChildProcess> holder;
        Mend mend;

        if (c.heldOpen)
        {
            holder = start ({ "hold-open", settings.getFullPathName(), "3000" });
            ASSERT_EQ (nextLine (*holder), "held");
            mend = [&holder]
            {
                holder->waitForProcessToFinish (30000);
            };
        }
        else
        {
            mend = makeUnwritable (c.folder ? folder : settings);
        }

        if (mend == nullptr)
        {
            notHere.add (c.what);
            continue;
        }

        auto worker = changeAndReport (1, firstWordMs, 20000);
        juce::StringArray printed;
        const auto status = statusOf (*worker, printed);

        if (c.status != nullptr)
            EXPECT_EQ (status, *c.status);
        else
            EXPECT_TRUE (status.startsWith (StoreTexts::cantWrite ({}))) << status;

        EXPECT_EQ (bytesOf (settings), before);
        mend();

        const auto report = finish (*worker, printed);
        EXPECT_TRUE (report.has ("saved"));
        expectMessageThreadFree (report);
        EXPECT_TRUE (leftBehind().isEmpty()) << leftBehind().joinIntoString (", ");
        EXPECT_TRUE (programNames (*reread()).contains (StoreWorker::programName (1, 0)));
    }

    reportCasesNotMadeHere (notHere, std::size (cases));
}

TEST_F (StoreProcessTest, ALockFileThatCanOnlyBeReadStillLocksAndAFolderThatCantBeWrittenSaysSo)
{
    // Another user's lock file, or an immutable one: the lock needs only to read it.
    writeStartingFile (1);
    auto mend = makeUnwritable (SettingsLock::lockFileFor (settings));

    if (mend == nullptr)
        GTEST_SKIP() << "A file that can't be written can't be made here";

    auto worker = changeAndReport (1, firstWordMs, 20000);
    juce::StringArray printed;
    EXPECT_EQ (statusOf (*worker, printed), juce::String());
    auto report = finish (*worker, printed);
    EXPECT_TRUE (report.has ("saved"));
    EXPECT_TRUE (programNames (*reread()).contains (StoreWorker::programName (1, 0)));
    mend();

#if ! JUCE_WINDOWS
    // A folder that can't be written and holds no lock file: no lock can be had, which waiting doesn't mend. The
    // change stays for the session, and no kept file piles up that no start could take in.
    folder.deleteRecursively();
    folder.createDirectory();
    mend = makeUnwritable (folder);
    ASSERT_TRUE (mend != nullptr);

    worker = changeAndReport (1, firstWordMs, 500);
    printed.clear();
    EXPECT_EQ (statusOf (*worker, printed), StoreTexts::folderNotWritable);
    report = finish (*worker, printed);
    EXPECT_TRUE (report.has ("waiting"));
    expectMessageThreadFree (report);
    mend();
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false).isEmpty());
#endif
}
