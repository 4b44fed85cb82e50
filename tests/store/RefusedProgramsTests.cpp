#include "StoreProcessTest.h"
#include "WholeSecondFolder.h"

#include "KeptFiles.h"
#include "StoreTexts.h"

#include <iostream>

// Programs a full bank refuses are kept beside the settings file, each exactly once: a session's in one bank file a
// bank that grows, a kept file's in files it names, which a start after a kill knows by what they hold. No refusal,
// whatever a file says, holds up the other changes.

namespace
{
    juce::String bankFileName (const juce::String& number = {})
    {
        return "Sorvane-bank1-full" + number + ".MM2-BANK.syx";
    }

    Program programNamed (const juce::String& name)
    {
        Program program;
        program.name = name;
        return program;
    }
} // namespace

TEST_F (StoreProcessTest, ABurstIntoAFullBankIsKeptInOneBankFileUntilSomeoneElseChangesIt)
{
    Library library (settings);
    library.change (LibraryChanges::appendFromFile (0, programsNamed ("Full", maxBankPrograms), {}));
    ASSERT_TRUE (library.waitUntilSaved (30000));

    // A bank dump received while Receive is lit, every program alike: ten deliveries of 30 as they come, then five
    // one at a time.
    const auto received = programNamed ("Received");

    for (int delivery = 0; delivery < 10; ++delivery)
    {
        for (int i = 0; i < 30; ++i)
            library.change (LibraryChanges::appendReceived (0, received));

        ASSERT_TRUE (library.waitUntilSaved (30000));
        EXPECT_TRUE (library.fileStatus.endsWith (" in " + bankFileName())) << library.fileStatus;
    }

    for (int i = 0; i < 5; ++i)
    {
        library.change (LibraryChanges::appendReceived (0, received));
        ASSERT_TRUE (library.waitUntilSaved (30000));
        EXPECT_EQ (library.fileStatus, StoreTexts::notAddedKeptIn ("Bank 1", 1, bankFileName()));
    }

    EXPECT_EQ (bankFileNames(), juce::StringArray (bankFileName()));
    EXPECT_EQ (countBesideSettings ("Received"), 305);

    // What someone else changed is theirs, even where its size and time say nothing changed: the next refusal
    // starts another file, and so it does after that one is removed, rather than writing what it held again.
    const auto first = folder.getChildFile (bankFileName());
    const auto theirs = changeInPlaceKeepingSizeAndTime (first);
    ASSERT_EQ (theirs.getSize(), (size_t) (305 * programSysExSize));
    const auto second = folder.getChildFile (bankFileName ("(2)"));

    for (const auto& name : { "Changed", "Removed" })
    {
        SCOPED_TRACE (name);
        library.change (LibraryChanges::appendReceived (0, programNamed (name)));
        ASSERT_TRUE (library.waitUntilSaved (30000));
        EXPECT_EQ (library.fileStatus, StoreTexts::notAddedKeptIn ("Bank 1", 1, second.getFileName()));
        EXPECT_EQ (bytesOf (first), theirs);
        EXPECT_EQ (bytesOf (second).getSize(), (size_t) programSysExSize);
        EXPECT_EQ (countBesideSettings (name), 1);
        ASSERT_TRUE (second.deleteFile());
    }
}

TEST_F (StoreProcessTest, ProgramsAKilledStartRefusedAreKeptOnceWhatTheirBankFilesTimes)
{
    enum class Between
    {
        nothing,
        bankCleared,
        bankFileChanged,
        bankFileRemoved
    };

    // The steps of a start's write, each killed as its new bytes are about to take their place: the kept file
    // naming its bank file, that bank file, the settings file.
    const struct Case
    {
        const char* what;
        juce::StringArray killedAt; // a start each, killed as it writes that file
        Between between;
        juce::StringArray files; // the bank files at the end
        juce::String told; // the one that holds the program, or empty: it is in its bank
    } cases[] {
        { "killed once", { "settings" }, Between::nothing, { bankFileName() }, bankFileName() },
        { "killed three times", { "settings", "settings", "settings" }, Between::nothing, { bankFileName() }, bankFileName() },
        { "killed as it names the bank file", { "kept" }, Between::nothing, { bankFileName() }, bankFileName() },
        { "killed as it writes the bank file", { "bank" }, Between::nothing, { bankFileName() }, bankFileName() },
        { "killed at every step in turn", { "kept", "bank", "settings" }, Between::nothing, { bankFileName() }, bankFileName() },
        { "killed, then the bank cleared by another instance", { "settings" }, Between::bankCleared, {}, {} },
        { "killed, then the bank file changed by another program", { "settings" }, Between::bankFileChanged, { bankFileName(), bankFileName ("(2)") }, bankFileName ("(2)") },
        { "killed, then the bank file removed by the user", { "settings" }, Between::bankFileRemoved, { bankFileName() }, bankFileName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        const WholeSecondFolder wholeSeconds (folder);
        const auto& here = wholeSeconds.get();
        const auto settingsHere = here.getChildFile (settings.getFileName());

        // Started before anything was kept, another instance fills the bank that the kept program goes to.
        auto running = std::make_unique<Library> (settingsHere);
        running->change (LibraryChanges::appendFromFile (0, programsNamed ("Full", maxBankPrograms), {}));
        ASSERT_TRUE (running->waitUntilSaved (30000));
        ASSERT_TRUE (KeptFiles::keep (settingsHere, { LibraryChanges::appendReceived (0, programNamed ("Kept")), LibraryChanges::renameBank (2, "Kept") }).isEmpty());

        for (const auto& step : c.killedAt)
        {
            auto dying = start ({ "start-and-die", settingsHere.getFullPathName(), step });
            ASSERT_TRUE (dying->waitForProcessToFinish (60000));
            ASSERT_EQ (dying->getExitCode(), 3u) << "ended as it wrote the " << step << " file";
            wholeSeconds.roundTimes();
        }

        const auto bankFile = here.getChildFile (bankFileName());
        ASSERT_EQ (bankFile.existsAsFile(), c.killedAt[c.killedAt.size() - 1] == "settings");
        juce::MemoryBlock theirs;

        if (c.between == Between::bankCleared)
        {
            running->change (LibraryChanges::clearBank (0));
            ASSERT_TRUE (running->waitUntilSaved (30000));
        }
        else if (c.between == Between::bankFileChanged)
        {
            theirs = changeInPlaceKeepingSizeAndTime (bankFile);
            ASSERT_EQ (theirs.getSize(), (size_t) programSysExSize);
        }
        else if (c.between == Between::bankFileRemoved)
        {
            ASSERT_TRUE (bankFile.deleteFile());
        }

        running.reset();
        wholeSeconds.roundTimes();

        {
            Library library (settingsHere);
            ASSERT_TRUE (library.waitUntilSaved (30000));
            EXPECT_EQ (library.banks[2].name, "Kept");
            EXPECT_EQ (countOf (library, "Kept"), c.told.isEmpty() ? 1 : 0);
            EXPECT_EQ (library.fileStatus, c.told.isEmpty() ? StoreTexts::keptFromLastClose : StoreTexts::notAddedKeptIn ("Bank 1", 1, c.told));
        }

        // Looked at where the files are: the fixture's folder holds the mount.
        const auto besideHere = [&here] (const juce::String& pattern)
        {
            juce::StringArray names;

            for (const auto& file : here.findChildFiles (juce::File::findFiles, false, pattern))
                names.add (file.getFileName());

            names.sort (false);
            return names;
        };

        auto files = c.files;
        files.sort (false);
        EXPECT_EQ (besideHere ("*.MM2-BANK.syx").joinIntoString (", "), files.joinIntoString (", "));
        EXPECT_TRUE (besideHere ("Sorvane-unsaved*.settings").isEmpty()) << besideHere ("*").joinIntoString (", ");

        if (c.between == Between::bankFileChanged)
            EXPECT_EQ (bytesOf (bankFile), theirs);

        if (c.told.isNotEmpty())
            EXPECT_EQ (bytesOf (here.getChildFile (c.told)).getSize(), (size_t) programSysExSize);

        if (&c == &cases[0])
            std::cout << (wholeSeconds.isMounted() ? "On a loop-mounted ext4 with 128-byte inodes"
                                                   : "No file system could be mounted here: file times rounded to whole seconds")
                      << std::endl;
    }
}

TEST_F (StoreProcessTest, ARefusalThatCantBeWrittenAsAskedHoldsUpNoOtherChange)
{
    enum class Fault
    {
        keptFileCloseCenturiesAhead,
        everyNameUpToAThousandTaken,
        noBankFileCanBeWritten
    };

    const struct Case
    {
        const char* what;
        Fault fault;
        juce::String keptIn; // where the refused program is then
        juce::String told;
    } cases[] {
        { "a kept file whose close lies centuries ahead", Fault::keptFileCloseCenturiesAhead, bankFileName(), StoreTexts::notAddedKeptIn ("Bank 1", 1, bankFileName()) },
        { "every numbered name up to 1,000 taken", Fault::everyNameUpToAThousandTaken, bankFileName ("(1001)"), StoreTexts::notAddedKeptIn ("Bank 1", 1, bankFileName ("(1001)")) },
        { "no bank file can be written", Fault::noBankFileCanBeWritten, "Sorvane-unsaved(2).settings", StoreTexts::notAddedKeptForNextStart ("Bank 1", 1, "Sorvane-unsaved(2).settings", temporaryGone) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();

        {
            Library library (settings);
            library.change (LibraryChanges::appendFromFile (0, programsNamed ("Full", maxBankPrograms), {}));
            ASSERT_TRUE (library.waitUntilSaved (30000));
        }

        // Kept at a close: a program the full bank refuses, and a change beside it.
        KeptChanges::Kept kept { KeptChanges::newId (KeptChanges::orderOf (juce::Time::getCurrentTime(), 0)),
                                 { LibraryChanges::appendReceived (0, programNamed ("Refused")), LibraryChanges::renameBank (2, "Saved") } };

        if (c.fault == Fault::keptFileCloseCenturiesAhead)
            kept.id = "7" + kept.id.substring (1);

        const auto keptBytes = KeptChanges::fileBytes (kept);
        ASSERT_TRUE (folder.getChildFile ("Sorvane-unsaved.settings").replaceWithData (keptBytes.getData(), keptBytes.getSize()));

        if (c.fault == Fault::everyNameUpToAThousandTaken)
            for (int number = 1; number <= 1000; ++number)
                ASSERT_TRUE (folder.getChildFile (bankFileName (number > 1 ? "(" + juce::String (number) + ")" : juce::String())).replaceWithText ("other"));

        {
            const ScopedTemporaryRemover remover ("Sorvane-bank1-full", c.fault == Fault::noBankFileCanBeWritten ? StoreFiles::createAttempts : 0);
            const auto library = reread();
            EXPECT_EQ (library->banks[2].name, "Saved");
            EXPECT_EQ (library->fileStatus, c.told);
            EXPECT_EQ (countOf (*library, "Refused"), 0);
        }

        EXPECT_EQ (countBesideSettings ("Refused"), 1);
        EXPECT_TRUE (folder.getChildFile (c.keptIn).existsAsFile());

        if (c.fault == Fault::noBankFileCanBeWritten)
        {
            // The next start that can write one does.
            EXPECT_EQ (reread()->fileStatus, StoreTexts::notAddedKeptIn ("Bank 1", 1, bankFileName()));
            EXPECT_EQ (countBesideSettings ("Refused"), 1);
            EXPECT_TRUE (keptFiles().isEmpty());
        }
    }
}

TEST_F (StoreProcessTest, ABankFileGrownForChangesThatCantBeSavedIsPutBackUntilTheyAre)
{
    Library library (settings);
    library.change (LibraryChanges::appendFromFile (0, programsNamed ("Full", maxBankPrograms), {}));
    library.change (LibraryChanges::appendReceived (0, programNamed ("Saved")));
    ASSERT_TRUE (library.waitUntilSaved (30000));
    const auto bankFile = folder.getChildFile (bankFileName());
    const auto before = bytesOf (bankFile);
    ASSERT_EQ (before.getSize(), (size_t) programSysExSize);

    auto mend = makeUnwritable (settings);

    if (mend == nullptr)
        GTEST_SKIP() << "A settings file that can't be replaced can't be made here";

    // The change waits, and will refuse its program again: the file holds only what was saved meanwhile.
    library.change (LibraryChanges::appendReceived (0, programNamed ("Waiting")));

    for (int i = 0; i < 300 && library.fileStatus != StoreTexts::cantWrite (StoreFiles::readOnly); ++i)
        library.waitUntilSaved (100);

    EXPECT_EQ (library.fileStatus, StoreTexts::cantWrite (StoreFiles::readOnly));
    EXPECT_EQ (bytesOf (bankFile), before);

    mend();
    ASSERT_TRUE (library.waitUntilSaved (30000));
    EXPECT_EQ (library.fileStatus, StoreTexts::notAddedKeptIn ("Bank 1", 1, bankFileName()));
    EXPECT_EQ (countBesideSettings ("Saved"), 1);
    EXPECT_EQ (countBesideSettings ("Waiting"), 1);
    EXPECT_EQ (bankFileNames(), juce::StringArray (bankFileName()));
}
