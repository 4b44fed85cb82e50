#include "BankEditing.h"
#include "LibraryFixture.h"
#include "StoreTexts.h"

#include <fcntl.h>
#include <sys/stat.h>

// Two stores on one settings file stand for two processes: a second host, or a host that runs each plug-in in a
// process of its own. Each save used to write the whole copy of its process, so a save in one lost what the
// other had saved a moment before.

TEST_F (LibraryTest, EveryChangeSurvivesTwoProcessesSavingInTurn)
{
    {
        SettledLibrary first (settings), second (settings);

        // Each change is made on what the other store wrote last, though neither read it in between.
        saved (first, LibraryChanges::renameBank (0, "Leads"));
        saved (second, addPrograms (1, { storedMessage ("Pad") }));

        saved (first, LibraryChanges::storeClipSlot ("osc", 0, { 1, 2, 3 }));
        EXPECT_EQ (namesIn (first.banks[1]), juce::StringArray ("Pad"));

        // The same bank, and the clipboards, changed in turn: each change adds to the other's.
        saved (second, LibraryChanges::renameClipSlot ("env", 2, "Pluck"));
        saved (first, addPrograms (1, { storedMessage ("Bass") }));
        EXPECT_EQ (first.clipboardsFor ("env")[2].name, "Pluck");

        saved (second, addPrograms (2, { storedMessage ("Keys") }));
        saved (second, LibraryChanges::renameBank (0, "Solo"));
        saved (first, LibraryChanges::renameClipSlot ("osc", 1, "Square"));
    }

    SettledLibrary third (settings);
    EXPECT_EQ (third.banks[0].name, "Solo");
    EXPECT_EQ (namesIn (third.banks[1]), juce::StringArray ("Pad", "Bass"));
    EXPECT_EQ (namesIn (third.banks[2]), juce::StringArray ("Keys"));
    EXPECT_EQ (third.clipboardsFor ("osc")[0].values, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (third.clipboardsFor ("osc")[1].name, "Square");
    EXPECT_EQ (third.clipboardsFor ("env")[2].name, "Pluck");
}

TEST_F (LibraryTest, ARefreshShowsWhatAnotherProcessSavedAndTheSelectionStaysOnItsPrograms)
{
    SettledLibrary here (settings), there (settings);
    ChangeCounter counter;
    here.addChangeListener (&counter);

    saved (here, addPrograms (0, { storedMessage ("One"), storedMessage ("Two") }));
    here.selectProgram (0, 1, false, false);
    deliveredChanges (here, counter);

    ASSERT_TRUE (lookAgain (here));
    EXPECT_EQ (deliveredChanges (here, counter), 0) << "nothing was saved elsewhere";

    // Only the name changed: the programs, and the selection made on them, stay.
    saved (there, LibraryChanges::renameBank (0, "Renamed"));
    ASSERT_TRUE (lookAgain (here));
    EXPECT_EQ (here.banks[0].name, "Renamed");
    EXPECT_TRUE (here.banks[0].entries[1].selected);
    EXPECT_EQ (here.banks[0].anchor, 1);

    // Another process puts a program in front: the selection stays on the program it was on.
    ASSERT_TRUE (edit (there, [] (LibraryContent& c)
                       {
                           c.banks[0].entries.insert (c.banks[0].entries.begin(), entryFor (storedMessage ("Zero")));
                       }));
    ASSERT_TRUE (lookAgain (here));
    EXPECT_EQ (namesIn (here.banks[0]), juce::StringArray ("Zero", "One", "Two"));
    EXPECT_FALSE (here.banks[0].entries[1].selected);
    EXPECT_TRUE (here.banks[0].entries[2].selected);
    EXPECT_EQ (here.banks[0].anchor, 2);

    // ... and goes with it.
    saved (there, LibraryChanges::clearBank (0));
    ASSERT_TRUE (lookAgain (here));
    EXPECT_TRUE (here.banks[0].entries.empty());
    EXPECT_EQ (here.banks[0].anchor, -1);

    here.removeChangeListener (&counter);
}

#if JUCE_LINUX
TEST_F (LibraryTest, ARewriteThatKeepsSizeAndTimesIsNeverWrittenOver)
{
    // A sync or backup program rewrites the file in place, the same size, and puts its times back: only the bytes
    // tell. A change made after it is made on what it wrote.
    SettledLibrary library (settings);
    saved (library, LibraryChanges::renameBank (0, "Mine"));
    saved (library, LibraryChanges::renameBank (1, "AAAA"));

    struct stat before;
    ASSERT_EQ (::stat (settings.getFullPathName().toRawUTF8(), &before), 0);
    auto text = settings.loadFileAsString();
    ASSERT_TRUE (text.contains ("\"AAAA\""));
    text = text.replace ("\"AAAA\"", "\"BBBB\"");

    {
        juce::FileOutputStream out (settings);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.writeText (text, false, false, nullptr);
    }

    const struct timespec times[2] { before.st_atim, before.st_mtim };
    ASSERT_EQ (::utimensat (AT_FDCWD, settings.getFullPathName().toRawUTF8(), times, 0), 0);

    saved (library, LibraryChanges::renameBank (2, "Later"));
    EXPECT_EQ (library.banks[1].name, "BBBB");

    const auto values = loadSettingsFile (settings).values;
    EXPECT_EQ (values.at ("bank1name"), "BBBB");
    EXPECT_EQ (values.at ("bank2name"), "Later");
}
#endif

TEST_F (LibraryTest, AFileDamagedUnderARunningStoreIsSetAsideTheStoreWritesWhatItHoldsAndEveryStoreSaysSo)
{
    {
        SettledLibrary here (settings), there (settings);
        saved (here, LibraryChanges::renameBank (0, "Leads"));
        saved (here, addPrograms (0, { storedMessage ("Keep") }));
        saved (here, LibraryChanges::storeClipSlot ("osc", 0, { 1, 2, 3 }));
        ASSERT_TRUE (lookAgain (there));

        settings.replaceWithText ("not settings at all");
        ASSERT_TRUE (lookAgain (here));

        const auto aside = StoreTexts::setAside ("Sorvane-unreadable.settings");
        EXPECT_EQ (here.banks[0].name, "Leads");
        EXPECT_EQ (namesIn (here.banks[0]), juce::StringArray ("Keep"));
        EXPECT_EQ (here.fileStatus, aside);
        EXPECT_EQ (settings.getSiblingFile ("Sorvane-unreadable.settings").loadFileAsString(), "not settings at all");

        // The other store finds the file it knew gone, and says what happened to it.
        ASSERT_TRUE (lookAgain (there));
        EXPECT_EQ (there.fileStatus, aside);
        EXPECT_EQ (there.banks[0].name, "Leads");
    }

    SettledLibrary later (settings);
    EXPECT_EQ (later.banks[0].name, "Leads");
    EXPECT_EQ (namesIn (later.banks[0]), juce::StringArray ("Keep"));
    EXPECT_EQ (later.clipboardsFor ("osc")[0].values, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (later.fileStatus, juce::String()) << "old news";
}
