#include "LibraryFixture.h"
#include "MessagePump.h"
#include "SettingsFile.h"
#include "SettingsLock.h"
#include "StoreTexts.h"

// A change that can't be written at once: the lock is taken elsewhere (a lock object of its own stands for another
// process, as it excludes this store like one), or the file can't be read. Nothing is written over what the store
// couldn't read, nothing is dropped, and nothing another instance did meanwhile is undone.

namespace
{
    SettingsValues valuesOf (const juce::File& settings)
    {
        return loadSettingsFile (settings).values;
    }

    /** Lets the store's news reach the status line until it says this. */
    void waitForStatus (Library& library, const juce::String& text)
    {
        pumpMessagesUntil ([&]
                           {
                               return library.fileStatus == text;
                           });
    }
} // namespace

TEST_F (LibraryTest, ChangesWaitForTheLockInOrderAndAreWrittenWhenItComes)
{
    SettledLibrary library (settings);
    saved (library, LibraryChanges::renameBank (0, "Written"));

    SettingsLock elsewhere (settings);
    ASSERT_EQ (elsewhere.enter (0), SettingsLock::Outcome::held);

    // Shown at once, as if written; each of them waits its turn.
    library.change (LibraryChanges::renameBank (0, "First"));
    library.change (LibraryChanges::appendReceived (0, Program()));
    library.change (LibraryChanges::renameBank (0, "Second"));
    EXPECT_EQ (library.banks[0].name, "Second");
    EXPECT_EQ (library.banks[0].entries.size(), 1u);
    EXPECT_TRUE (library.hasWaitingChanges());
    waitForStatus (library, StoreTexts::waitingForLock);
    EXPECT_EQ (library.fileStatus, StoreTexts::waitingForLock);
    EXPECT_EQ (valuesOf (settings)["bank0name"], "Written");

    // What another process wrote meanwhile is kept: the waiting changes are made on it.
    writeSettingsFile (settings, { { "bank0name", "Written" }, { "bank1name", "Elsewhere" } });

    elsewhere.exit();
    EXPECT_TRUE (library.waitUntilSaved (10000));
    EXPECT_EQ (library.fileStatus, StoreTexts::waitedAndSaved);
    EXPECT_EQ (library.banks[1].name, "Elsewhere");

    SettledLibrary reread (settings);
    EXPECT_EQ (reread.banks[0].name, "Second");
    EXPECT_EQ (reread.banks[0].entries.size(), 1u);
    EXPECT_EQ (reread.banks[1].name, "Elsewhere");
}

TEST_F (LibraryTest, ChangesStillWaitingAtCloseAreMadeAgainAtTheNextStartOnWhatTheFileHoldsThen)
{
    const auto kept = folder.getChildFile ("Sorvane-unsaved.settings");
    SettingsLock elsewhere (settings);

    {
        SettledLibrary library (settings);
        saved (library, LibraryChanges::renameBank (2, "Untouched"));
        saved (library, addPrograms (1, { storedMessage ("Old") }));
        ASSERT_EQ (elsewhere.enter (0), SettingsLock::Outcome::held);
        library.change (LibraryChanges::renameBank (0, "Kept"));
        library.change (addPrograms (1, { storedMessage ("Kept") }));
    }

    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_EQ (valuesOf (settings)["bank0name"], juce::String());

    // Meanwhile another instance adds a program to the same bank: the kept append comes after it, and undoes
    // nothing.
    elsewhere.exit();
    writeSettingsFile (settings, { { "bank1v3", base64Of ({ storedMessage ("Old"), storedMessage ("Other") }) }, { "bank2name", "Untouched" } });

    SettledLibrary next (settings);
    EXPECT_EQ (next.banks[0].name, "Kept");
    EXPECT_EQ (namesIn (next.banks[1]), juce::StringArray ("Old", "Other", "Kept"));
    EXPECT_EQ (next.banks[2].name, "Untouched");
    EXPECT_EQ (next.fileStatus, StoreTexts::keptFromLastClose);
    EXPECT_FALSE (kept.exists());

    SettledLibrary again (settings);
    EXPECT_EQ (namesIn (again.banks[1]), juce::StringArray ("Old", "Other", "Kept")) << "taken in once";
}

TEST_F (LibraryTest, KeptChangesThatCantBeReadAreSetAsideAndTold)
{
    const auto kept = folder.getChildFile ("Sorvane-unsaved.settings");
    const auto aside = folder.getChildFile ("Sorvane-unreadable.settings");

    const struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] {
        { "not settings", "not settings at all" },
        { "a change that isn't one", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                     "  <VALUE name=\"change00000001\" val=\"{&quot;change&quot;: &quot;explode&quot;}\"/>\n"
                                     "</PROPERTIES>\n" },
        { "a program that isn't one", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                      "  <VALUE name=\"change00000001\" val=\"{&quot;change&quot;: &quot;addPrograms&quot;, "
                                      "&quot;bank&quot;: 0, &quot;fileName&quot;: &quot;&quot;, &quot;programs&quot;: &quot;4.AAAA&quot;}\"/>\n"
                                      "</PROPERTIES>\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        ASSERT_TRUE (kept.replaceWithData (c.bytes.data(), c.bytes.size()));
        writeSettingsFile (settings, { { "bank0name", "Mine" } });

        SettledLibrary library (settings);
        EXPECT_EQ (library.banks[0].name, "Mine");
        EXPECT_EQ (library.fileStatus, StoreTexts::keptUnreadable (aside.getFileName()));
        EXPECT_FALSE (kept.exists());
        EXPECT_EQ (aside.loadFileAsString().toStdString(), c.bytes);
    }
}

#if JUCE_LINUX
TEST_F (LibraryTest, AFileThatCantBeReadIsNeverWrittenOver)
{
    // A file that is there but fails every read, as one a backup program holds or a failing disk gives; the
    // user's banks are elsewhere until it reads again.
    const auto users = folder.getChildFile ("users.settings");
    ASSERT_TRUE (writeSettingsFile (users, { { "bank0name", "Mine" }, { "bank1name", "Also mine" } }));
    ASSERT_TRUE (juce::File ("/proc/self/mem").createSymbolicLink (settings, true));

    SettledLibrary library (settings);
    EXPECT_EQ (library.fileStatus, StoreTexts::waitingToRead);

    library.change (LibraryChanges::renameBank (1, "Changed"));
    EXPECT_FALSE (library.waitUntilSaved (300));
    EXPECT_TRUE (settings.isSymbolicLink()) << "written over";

    // The file reads again: the change is made on what it holds.
    settings.deleteFile();
    ASSERT_TRUE (users.copyFileTo (settings));
    EXPECT_TRUE (library.waitUntilSaved (10000));

    EXPECT_EQ (library.banks[0].name, "Mine");
    EXPECT_EQ (valuesOf (settings)["bank0name"], "Mine");
    EXPECT_EQ (valuesOf (settings)["bank1name"], "Changed");
}
#endif

TEST_F (LibraryTest, AChangeNamesTheProgramByWhatTheUserSaw)
{
    SettledLibrary here (settings), there (settings);
    saved (here, addPrograms (0, { storedMessage ("One"), storedMessage ("Two") }));
    ASSERT_TRUE (lookAgain (there));
    const auto two = there.banks[0].entries[1].data;

    // Another process puts a program in front: the rename finds "Two" where it went.
    ASSERT_TRUE (edit (here, [] (LibraryContent& c)
                       {
                           c.banks[0].entries.insert (c.banks[0].entries.begin(), entryFor (storedMessage ("Zero")));
                       }));
    saved (there, LibraryChanges::renameProgram (0, 1, two, "Deux"));
    EXPECT_EQ (namesIn (there.banks[0]), juce::StringArray ("Zero", "One", "Deux"));

    // Another process changed the program itself: nothing is renamed, and the user is told.
    const auto one = there.banks[0].entries[1].data;
    ASSERT_TRUE (edit (here, [] (LibraryContent& c)
                       {
                           renameProgram (c.banks[0], 1, "Uno");
                       }));
    saved (there, LibraryChanges::renameProgram (0, 1, one, "Eins"));
    EXPECT_EQ (namesIn (there.banks[0]), juce::StringArray ("Zero", "Uno", "Deux"));
    EXPECT_EQ (there.fileStatus, StoreTexts::programChangedElsewhere);
}

TEST_F (LibraryTest, ProgramsAFullBankHasNoRoomForAreKeptInABankFile)
{
    const auto bankFile = folder.getChildFile ("Sorvane-bank1-full.MM2-BANK.syx");

    const struct Case
    {
        const char* what;
        bool drop; // else an add, as a Load or a received program makes
        bool filledMeanwhile; // another process fills the bank while the change waits for the lock; else full from the start
    } cases[] {
        { "an add refused at once", false, false },
        { "an add refused when another process filled the bank first", false, true },
        { "a drop refused at once", true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();

        Bank target;
        target.name = "Target";
        target.entries.resize (maxBankPrograms - (c.filledMeanwhile ? 2 : 0), entryFor (storedMessage ("Full")));
        const auto fillValue = [&target]
        {
            auto full = target;
            full.entries.resize (maxBankPrograms, entryFor (storedMessage ("Full")));
            return programsValue (full);
        };
        ASSERT_TRUE (writeSettingsFile (settings, { { "bank0name", "Target" }, { "bank0v3", programsValue (target) }, { "bank1v3", base64Of ({ storedMessage ("One"), storedMessage ("Two") }) } }));

        SettledLibrary library (settings);
        SettingsLock elsewhere (settings);
        ASSERT_EQ (elsewhere.enter (0), SettingsLock::Outcome::held);

        if (c.drop)
        {
            library.selectProgram (1, 0, false, false);
            library.selectProgram (1, 1, false, true);
            library.change (LibraryChanges::dropSelection (library, 1, 0, -1, true));
        }
        else
        {
            library.change (addPrograms (0, { storedMessage ("One"), storedMessage ("Two") }));
        }

        if (c.filledMeanwhile)
            ASSERT_TRUE (writeSettingsFile (settings, { { "bank0name", "Target" }, { "bank0v3", fillValue() } }));

        elsewhere.exit();
        ASSERT_TRUE (library.waitUntilSaved (10000));

        EXPECT_EQ (library.banks[0].entries.size(), maxBankPrograms);
        EXPECT_FALSE (namesIn (library.banks[0]).contains ("One"));
        EXPECT_EQ (library.fileStatus, StoreTexts::notAddedKeptIn ("Target", 2, bankFile.getFileName()));
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.syx").size(), 1) << "kept once";

        juce::MemoryBlock bytes;
        ASSERT_TRUE (bankFile.loadFileAsData (bytes));
        Bank kept;
        parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(), kept.entries);
        EXPECT_EQ (namesIn (kept), juce::StringArray ("One", "Two"));
    }
}

TEST_F (LibraryTest, AMoveAFullBankRefusesLeavesItsProgramsWhereTheyAreAndWritesNoBankFile)
{
    Bank target;
    target.entries.resize (maxBankPrograms, entryFor (storedMessage ("Full")));
    ASSERT_TRUE (writeSettingsFile (settings, { { "bank0name", "Target" }, { "bank0v3", programsValue (target) }, { "bank1v3", base64Of ({ storedMessage ("One"), storedMessage ("Two") }) } }));

    SettledLibrary library (settings);
    library.selectProgram (1, 0, false, false);
    library.selectProgram (1, 1, false, true);
    library.change (LibraryChanges::dropSelection (library, 1, 0, -1, false));
    ASSERT_TRUE (library.waitUntilSaved (10000));

    EXPECT_EQ (library.fileStatus, StoreTexts::bankFull ("Target"));
    EXPECT_EQ (namesIn (library.banks[1]), juce::StringArray ("One", "Two"));
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "*.syx").isEmpty());
    EXPECT_EQ (namesIn (SettledLibrary (settings).banks[1]), juce::StringArray ("One", "Two"));
}
