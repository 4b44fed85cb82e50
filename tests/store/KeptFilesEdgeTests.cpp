#include "StoreProcessTest.h"

#include "KeptChanges.h"
#include "KeptFiles.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

// What a kill, a sync tool's copy or a long session leaves beside the settings file is made once, whole, and
// cleaned up at the next start.

TEST_F (StoreProcessTest, ACopyOfAKeptFileIsMadeOnceAndBothGo)
{
    writeStartingFile (1);
    keepChangeOfWorker (1);
    ASSERT_EQ (keptFiles().size(), 1);
    ASSERT_TRUE (keptFiles()[0].copyFileTo (folder.getChildFile ("Sorvane-unsaved (conflicted copy).settings")));

    const auto library = reread();
    EXPECT_EQ (countOf (*library, StoreWorker::programName (1, 0)), 1);
    EXPECT_TRUE (keptFiles().isEmpty());
}

TEST_F (StoreProcessTest, ACopyOfAKeptFileThatComesBackAfterItWasMadeAndRemovedIsNotMadeAgain)
{
    writeStartingFile (1);
    keepChangeOfWorker (1);
    ASSERT_EQ (keptFiles().size(), 1);
    const auto copy = bytesOf (keptFiles()[0]);

    {
        // Made and removed; the session goes on and saves another change.
        auto library = reread();
        ASSERT_TRUE (keptFiles().isEmpty());
        library->change (LibraryChanges::renameBank (2, "Later"));
        ASSERT_TRUE (library->waitUntilSaved (30000));
    }

    // A sync tool hands back its conflicted copy.
    const auto conflicted = folder.getChildFile ("Sorvane-unsaved (conflicted copy).settings");
    ASSERT_TRUE (conflicted.replaceWithData (copy.getData(), copy.getSize()));

    const auto library = reread();
    EXPECT_EQ (countOf (*library, StoreWorker::programName (1, 0)), 1);
    EXPECT_TRUE (keptFiles().isEmpty());
}

TEST_F (StoreProcessTest, AStartRemovesTheTemporaryFilesAKilledProcessLeftOnceTheyAreAMinuteOld)
{
    writeStartingFile (1);
    const auto unique = juce::Uuid().toString();
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2);
    const juce::StringArray left { "Sorvane.settings.new", "Sorvane-unsaved.settings." + unique + ".new", "Sorvane-bank1-full.MM2-BANK.syx." + unique + ".new" };
    const juce::StringArray stay { "Sorvane-unsaved(2).settings." + juce::Uuid().toString() + ".new", "Sorvane-notes.new", "Other.settings." + unique + ".new" };

    for (const auto& name : left)
    {
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("half"));
        ASSERT_TRUE (folder.getChildFile (name).setLastModificationTime (old));
    }

    // A young one may be in the middle of its write; the others aren't the store's.
    for (const auto& name : stay)
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("mine"));

    for (const auto& name : { stay[1], stay[2] })
        ASSERT_TRUE (folder.getChildFile (name).setLastModificationTime (old));

    reread();

    for (const auto& name : left)
        EXPECT_FALSE (folder.getChildFile (name).exists()) << name;

    for (const auto& name : stay)
        EXPECT_TRUE (folder.getChildFile (name).exists()) << name;
}

TEST_F (StoreProcessTest, ALongSessionsKeptChangesAreMadeAtTheNextStartWithTheBanksItLeft)
{
    writeStartingFile (1);

    // A session whose settings file couldn't be written: each bank loaded with 9,000 programs, cleared and loaded
    // again, six times. Kept whole, that is past what a start reads.
    std::vector<LibraryChange> session;

    for (int round = 0; round < 6; ++round)
    {
        for (int bank = 0; bank < 3; ++bank)
        {
            session.push_back (LibraryChanges::clearBank (bank));
            session.push_back (LibraryChanges::appendFromFile (bank, programsNamed ("R" + juce::String (round), 9000), {}));
        }
    }

    ASSERT_GT (KeptChanges::fileBytes ({ KeptChanges::newId(), session }).getSize(), maxSettingsBytes);
    KeptFiles::keep (settings, session);

    for (const auto& kept : keptFiles())
        EXPECT_LE (kept.getSize(), (juce::int64) KeptChanges::maxFileBytes);

    const auto library = reread();

    for (const auto& bank : library->banks)
    {
        EXPECT_EQ (bank.entries.size(), 9000u);
        EXPECT_EQ (programName (bank.entries.back()), "R5");
    }

    EXPECT_EQ (library->fileStatus, StoreTexts::keptFromLastClose);
    EXPECT_TRUE (keptFiles().isEmpty());
}

TEST_F (StoreProcessTest, KeptChangesCutIntoSeveralFilesAreMadeInTheOrderTheyWereKeptWhateverTheFilesTimes)
{
    writeStartingFile (1);
    std::vector<LibraryChange> changes;

    for (int i = 0; i < 40; ++i)
        changes.push_back (LibraryChanges::renameBank (2, "Name " + juce::String (i)));

    KeptFiles::keep (settings, changes, 1024);
    auto files = keptFiles();
    ASSERT_GT (files.size(), 2);

    // A copy or a backup gives the files times of its own: the first becomes the newest.
    const auto now = juce::Time::getCurrentTime();

    for (auto& kept : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_EQ (StoreFiles::read (kept, maxSettingsBytes, bytes), StoreFiles::ReadResult::read);
        const auto read = KeptChanges::read (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (read.has_value());
        const auto place = read->order % KeptChanges::maxFilesPerClose;
        ASSERT_TRUE (kept.setLastModificationTime (now - juce::RelativeTime::minutes ((double) place)));
    }

    EXPECT_EQ (reread()->banks[2].name, "Name 39");
    EXPECT_TRUE (keptFiles().isEmpty());
}
