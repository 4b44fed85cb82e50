#include "StoreProcessTest.h"

#include "KeptChanges.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

// What a close keeps beside the settings file is made exactly once, by whichever process gets to it, whatever fails
// or ends in between; what no bank has room for is kept in a bank file; and what waits where no lock can be had is
// kept for when one can.

TEST_F (StoreProcessTest, TwoProcessesStartingWhileTheFileCantBeReplacedMakeAKeptChangeOnce)
{
    writeStartingFile (10);
    keepChangeOfWorker (1);
    ASSERT_EQ (keptFiles().size(), 1);
    const auto kept = StoreWorker::programName (1, 0);

    auto mend = makeUnwritable (settings);

    if (mend == nullptr)
        GTEST_SKIP() << "A file that can't be replaced can't be made here";

    // Both start, find the kept file and fail to write; then the file can be replaced again and both retry.
    std::vector<std::unique_ptr<juce::ChildProcess>> workers;
    std::vector<juce::StringArray> printed (2);

    for (int id : { 2, 3 })
        workers.push_back (changeAndReport (id, firstWordMs, 20000));

    for (size_t i = 0; i < workers.size(); ++i)
        EXPECT_EQ (statusOf (*workers[i], printed[i]), StoreTexts::cantWrite (StoreFiles::readOnly));

    mend();

    for (size_t i = 0; i < workers.size(); ++i)
        EXPECT_TRUE (finish (*workers[i], printed[i]).has ("saved"));

    const auto library = reread();
    EXPECT_EQ (countOf (*library, kept), 1);
    EXPECT_EQ (countOf (*library, StoreWorker::programName (2, 0)), 1);
    EXPECT_EQ (countOf (*library, StoreWorker::programName (3, 0)), 1);
    EXPECT_TRUE (keptFiles().isEmpty());
}

TEST_F (StoreProcessTest, AKeptChangeIsMadeOnceWhenItsProcessEndsBeforeRemovingItAndAnotherProcessWritesMeanwhile)
{
    writeStartingFile (1);

    // Started before anything was kept: it leaves kept files to the next start, and writes on meanwhile.
    auto running = std::make_unique<Library> (settings);
    ASSERT_TRUE (running->waitUntilSaved (30000));

    keepChangeOfWorker (1);
    ASSERT_EQ (keptFiles().size(), 1);
    const auto keptFile = keptFiles()[0];

    // The kept file can't be removed until the worker is gone, so the worker is killed between its write, which
    // made the kept change, and the kept file's removal.
    auto undeletable = makeUnwritable (keptFile);

    if (undeletable == nullptr)
        GTEST_SKIP() << "A file that can't be removed can't be made here";

    auto worker = changeAndReport (2, firstWordMs, 20000);
    juce::StringArray printed;
    EXPECT_EQ (statusOf (*worker, printed), StoreTexts::keptFromLastClose);
    EXPECT_EQ (nextLine (*worker), "saved");
    worker->kill();
    undeletable();
    EXPECT_TRUE (keptFile.existsAsFile());

    Program other;
    other.name = "Other";
    running->change (LibraryChanges::appendReceived (2, other));
    ASSERT_TRUE (running->waitUntilSaved (30000));
    running.reset();

    const auto library = reread();
    EXPECT_EQ (countOf (*library, StoreWorker::programName (1, 0)), 1);
    EXPECT_EQ (countOf (*library, StoreWorker::programName (2, 0)), 1);
    EXPECT_EQ (countOf (*library, "Other"), 1);
    EXPECT_TRUE (keptFiles().isEmpty()) << "a kept file already made is removed";
}

TEST_F (StoreProcessTest, TwoKeptFilesOfTheSameChangeAreBothMade)
{
    // The same program kept on two days: the first one made, but its file left behind (it couldn't be removed) when
    // the second is kept.
    writeStartingFile (1);
    keepChangeOfWorker (1);
    ASSERT_EQ (keptFiles().size(), 1);
    auto undeletable = makeUnwritable (keptFiles()[0]);

    if (undeletable == nullptr)
        GTEST_SKIP() << "A file that can't be removed can't be made here";

    EXPECT_EQ (countOf (*reread(), StoreWorker::programName (1, 0)), 1);
    ASSERT_EQ (keptFiles().size(), 1);

    keepChangeOfWorker (1);
    ASSERT_EQ (keptFiles().size(), 2);
    undeletable();

    const auto library = reread();
    EXPECT_EQ (countOf (*library, StoreWorker::programName (1, 0)), 2);
    EXPECT_EQ (library->fileStatus, StoreTexts::keptFromLastClose);
    EXPECT_TRUE (keptFiles().isEmpty());
}

TEST_F (StoreProcessTest, KeptProgramsThatNoLongerFitTheirBankAreKeptInABankFile)
{
    writeStartingFile (1);
    auto running = std::make_unique<Library> (settings);
    ASSERT_TRUE (running->waitUntilSaved (30000));

    keepChangeOfWorker (1);
    ASSERT_EQ (keptFiles().size(), 1);

    // Meanwhile another instance fills the bank the kept program was added to.
    std::vector<ProgramEntry> full (maxBankPrograms);

    for (auto& entry : full)
        entry.data = Program().toSysEx (-1);

    running->change (LibraryChanges::appendFromFile (StoreWorker::bankFor (0), full, {}));
    ASSERT_TRUE (running->waitUntilSaved (30000));
    running.reset();

    const auto library = reread();
    const auto bankFile = folder.getChildFile ("Sorvane-bank1-full.MM2-BANK.syx");
    EXPECT_EQ (library->fileStatus, StoreTexts::notAddedKeptIn ("Bank 1", 1, bankFile.getFileName()));
    EXPECT_EQ (library->banks[0].entries.size(), maxBankPrograms);
    EXPECT_EQ (countOf (*library, StoreWorker::programName (1, 0)), 0);
    EXPECT_TRUE (keptFiles().isEmpty());

    // What Load takes back: the kept program, whole.
    const auto bytes = bytesOf (bankFile);
    std::vector<ProgramEntry> found;
    ASSERT_EQ (parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(), found), 1);
    EXPECT_EQ (programName (found[0]), StoreWorker::programName (1, 0));
}

TEST_F (StoreProcessTest, WhatWaitsWhereSomethingElseIsInTheLocksPlaceIsKeptAndMadeOnceALockCanBeHad)
{
    writeStartingFile (1);
    const auto lockFile = SettingsLock::lockFileFor (settings);
    ASSERT_TRUE (lockFile.deleteFile());
    ASSERT_TRUE (lockFile.createDirectory());

    auto worker = changeAndReport (1, firstWordMs, 500);
    juce::StringArray printed;
    const auto status = statusOf (*worker, printed);
    EXPECT_TRUE (status.startsWith (lockFile.getFileName() + " can't be used as the settings lock (")) << status;
    EXPECT_TRUE (status.endsWith (": changes wait to be saved")) << status;
    EXPECT_TRUE (finish (*worker, printed).has ("waiting"));
    EXPECT_EQ (keptFiles().size(), 1) << "kept at the close";

    ASSERT_TRUE (lockFile.deleteRecursively());
    const auto library = reread();
    EXPECT_EQ (countOf (*library, StoreWorker::programName (1, 0)), 1);
    EXPECT_EQ (library->fileStatus, StoreTexts::keptFromLastClose);
    EXPECT_TRUE (keptFiles().isEmpty());
}
