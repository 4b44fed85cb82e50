#include "LibraryChanges.h"
#include "LibraryFixture.h"
#include "MessagePump.h"
#include "SettingsFile.h"
#include "StoreTexts.h"

// A change that can't be written at once: the lock is taken elsewhere (a lock object of its own stands for another
// process, as it excludes this store like one), or the file can't be read. Nothing is written over what the store
// couldn't read, and nothing is dropped.

namespace
{
    juce::String bankName (const juce::File& settings, int bank)
    {
        return loadSettingsFile (settings).values["bank" + juce::String (bank) + "name"];
    }

    /** Lets the store's timer run until nothing waits, for a second at most. */
    void letWaitingChangesGo (Library& library)
    {
        for (int i = 0; i < 100 && library.hasWaitingChanges(); ++i)
            pumpMessages (10);
    }
} // namespace

TEST_F (LibraryTest, ChangesWaitForTheLockInOrderAndAreWrittenWhenItComes)
{
    Library library (settings);
    edit (library, [] (Library& l)
          {
              l.banks[0].name = "Written";
          });

    auto elsewhere = std::make_unique<SettingsLock> (settings);
    ASSERT_TRUE (elsewhere->enter (0));

    // Shown at once, as if written; each of them waits its turn.
    library.change (LibraryChanges::renameBank (0, "First"));
    library.change (LibraryChanges::appendReceived (0, Program()));
    library.change (LibraryChanges::renameBank (0, "Second"));
    EXPECT_EQ (library.banks[0].name, "Second");
    EXPECT_EQ (library.banks[0].entries.size(), 1u);
    EXPECT_TRUE (library.hasWaitingChanges());
    EXPECT_EQ (library.fileStatus, StoreTexts::waitingForLock);
    EXPECT_EQ (bankName (settings, 0), "Written");

    // What another process wrote meanwhile is kept: the waiting changes are made on it.
    writeSettingsFile (settings, { { "bank0name", "Written" }, { "bank1name", "Elsewhere" } });

    elsewhere->exit();
    letWaitingChangesGo (library);
    EXPECT_FALSE (library.hasWaitingChanges());
    EXPECT_EQ (library.fileStatus, StoreTexts::waitedAndSaved);

    const Library reread (settings);
    EXPECT_EQ (reread.banks[0].name, "Second");
    EXPECT_EQ (reread.banks[0].entries.size(), 1u);
    EXPECT_EQ (reread.banks[1].name, "Elsewhere");
}

TEST_F (LibraryTest, ChangesStillWaitingAtCloseAreKeptForTheNextStart)
{
    const auto kept = folder.getChildFile ("Sorvane-unsaved.settings");
    SettingsLock elsewhere (settings);

    {
        Library library (settings);
        edit (library, [] (Library& l)
              {
                  l.banks[2].name = "Untouched";
              });
        ASSERT_TRUE (elsewhere.enter (0));
        library.change (LibraryChanges::renameBank (0, "Kept"));
    }

    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_EQ (bankName (settings, 0), juce::String());

    // Meanwhile another process changes another bank: only what waited is taken in.
    elsewhere.exit();
    writeSettingsFile (settings, { { "bank1name", "Elsewhere" }, { "bank2name", "Untouched" } });

    Library next (settings);
    EXPECT_EQ (next.banks[0].name, "Kept");
    EXPECT_EQ (next.banks[1].name, "Elsewhere");
    EXPECT_EQ (next.banks[2].name, "Untouched");
    EXPECT_EQ (next.fileStatus, StoreTexts::keptFromLastClose);
    EXPECT_FALSE (kept.exists());
    EXPECT_EQ (bankName (settings, 0), "Kept");
}

#if JUCE_LINUX
TEST_F (LibraryTest, AFileThatCantBeReadIsNeverWrittenOver)
{
    // A file that is there but fails every read, as one a backup program holds or a failing disk gives; the
    // user's banks are elsewhere until it reads again.
    const auto users = folder.getChildFile ("users.settings");
    ASSERT_TRUE (writeSettingsFile (users, { { "bank0name", "Mine" }, { "bank1name", "Also mine" } }));
    ASSERT_TRUE (juce::File ("/proc/self/mem").createSymbolicLink (settings, true));

    Library library (settings);
    EXPECT_EQ (library.fileStatus, StoreTexts::waitingToRead);

    library.change (LibraryChanges::renameBank (1, "Changed"));
    EXPECT_TRUE (library.hasWaitingChanges());
    EXPECT_TRUE (settings.isSymbolicLink()) << "written over";

    // The file reads again: the change is made on what it holds.
    settings.deleteFile();
    ASSERT_TRUE (users.copyFileTo (settings));
    letWaitingChangesGo (library);

    EXPECT_FALSE (library.hasWaitingChanges());
    EXPECT_EQ (library.banks[0].name, "Mine");
    EXPECT_EQ (bankName (settings, 0), "Mine");
    EXPECT_EQ (bankName (settings, 1), "Changed");
}
#endif

TEST_F (LibraryTest, AChangeNamesTheProgramByWhatTheUserSaw)
{
    Library here (settings), there (settings);
    edit (here, [] (Library& l)
          {
              l.banks[0].entries = { entryFor (storedMessage ("One")), entryFor (storedMessage ("Two")) };
          });
    there.refreshFromFile();
    const auto two = there.banks[0].entries[1].data;

    // Another process puts a program in front: the rename finds "Two" where it went.
    edit (here, [] (Library& l)
          {
              l.banks[0].entries.insert (l.banks[0].entries.begin(), entryFor (storedMessage ("Zero")));
          });
    there.change (LibraryChanges::renameProgram (0, 1, two, "Deux"));
    EXPECT_EQ (programName (there.banks[0].entries[2]), "Deux");

    // Another process changed the program itself: nothing is renamed, and the user is told.
    const auto one = there.banks[0].entries[1].data;
    edit (here, [] (Library& l)
          {
              renameProgram (l.banks[0], 1, "Uno");
          });
    there.change (LibraryChanges::renameProgram (0, 1, one, "Eins"));
    EXPECT_EQ (programName (there.banks[0].entries[1]), "Uno");
    EXPECT_EQ (there.fileStatus, StoreTexts::programChangedElsewhere);
}
