#include "BankEditing.h"
#include "LibraryFixture.h"

// Two stores on one settings file stand for two processes: a second host, or a host that runs each plug-in in a
// process of its own. Each save used to write the whole copy of its process, so a save in one lost what the
// other had saved a moment before.

namespace
{
    juce::StringArray namesIn (const Bank& bank)
    {
        juce::StringArray names;

        for (const auto& entry : bank.entries)
            names.add (programName (entry).trimEnd());

        return names;
    }
} // namespace

TEST_F (LibraryTest, EveryChangeSurvivesTwoProcessesSavingInTurn)
{
    {
        Library first (settings), second (settings);

        // Each step changes one store as a view does (re-read, change, save), or leaves the re-read out.
        first.refreshFromFile();
        first.banks[0].name = "Leads";
        first.saveBanks();

        second.refreshFromFile();
        second.banks[1].entries.push_back (entryFor (storedMessage ("Pad")));
        second.saveBanks();

        // A clipboard saved on a copy whose banks are stale leaves the other's banks, and takes them in.
        first.clipboardsFor ("osc")[0] = { "Saw", { 1, 2, 3 } };
        first.saveClipboards();
        EXPECT_EQ (namesIn (first.banks[1]), juce::StringArray ("Pad"));

        second.refreshFromFile();
        second.clipboardsFor ("env")[2] = { "Pluck", { 4 } };
        second.saveClipboards();

        // A bank changed on a stale copy leaves the other banks as the other process saved them.
        first.banks[2].entries.push_back (entryFor (storedMessage ("Keys")));
        first.saveBanks();
        EXPECT_EQ (first.clipboardsFor ("env")[2].name, "Pluck");

        second.refreshFromFile();
        second.banks[0].name = "Solo";
        second.saveBanks();

        // A change not yet written when its store goes is merged in, not written over the rest.
        first.refreshFromFile();
        first.banks[1].entries.push_back (entryFor (storedMessage ("Bass")));
        second.clipboardsFor ("osc")[1] = { "Square", { 5 } };
        second.saveClipboards();
    }

    Library third (settings);
    EXPECT_EQ (third.banks[0].name, "Solo");
    EXPECT_EQ (namesIn (third.banks[1]), juce::StringArray ("Pad", "Bass"));
    EXPECT_EQ (namesIn (third.banks[2]), juce::StringArray ("Keys"));
    EXPECT_EQ (third.clipboardsFor ("osc")[0].name, "Saw");
    EXPECT_EQ (third.clipboardsFor ("osc")[0].values, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (third.clipboardsFor ("osc")[1].name, "Square");
    EXPECT_EQ (third.clipboardsFor ("env")[2].name, "Pluck");
}

TEST_F (LibraryTest, ARefreshShowsWhatAnotherProcessSaved)
{
    Library here (settings), there (settings);
    ChangeCounter counter;
    here.addChangeListener (&counter);

    here.banks[0].entries = { entryFor (storedMessage ("One")), entryFor (storedMessage ("Two")) };
    here.saveBanks();
    there.refreshFromFile();
    here.selectProgram (0, 1, false, false);
    deliveredChanges (here, counter);

    EXPECT_FALSE (here.refreshFromFile()) << "nothing was saved elsewhere";
    EXPECT_EQ (deliveredChanges (here, counter), 0);

    // Only the name changed: the programs, and the selection made on them, stay.
    there.banks[0].name = "Renamed";
    there.saveBanks();
    EXPECT_FALSE (here.refreshFromFile());
    EXPECT_EQ (deliveredChanges (here, counter), 1);
    EXPECT_EQ (here.banks[0].name, "Renamed");
    EXPECT_TRUE (here.banks[0].entries[1].selected);
    EXPECT_EQ (here.banks[0].anchor, 1);

    // Other programs: an index held by a view may name another program now, and the selection is gone.
    there.banks[0].entries.insert (there.banks[0].entries.begin(), entryFor (storedMessage ("Zero")));
    there.saveBanks();
    EXPECT_TRUE (here.refreshFromFile());
    EXPECT_EQ (deliveredChanges (here, counter), 1);
    EXPECT_EQ (namesIn (here.banks[0]), juce::StringArray ("Zero", "One", "Two"));
    EXPECT_FALSE (here.banks[0].entries[1].selected || here.banks[0].entries[2].selected);
    EXPECT_EQ (here.banks[0].anchor, -1);

    here.removeChangeListener (&counter);
}

TEST_F (LibraryTest, AFileDamagedUnderARunningStoreIsSetAsideAndTheStoreWritesWhatItHolds)
{
    {
        Library here (settings);
        here.banks[0].name = "Leads";
        here.banks[0].entries.push_back (entryFor (storedMessage ("Keep")));
        here.clipboardsFor ("osc")[0] = { "Saw", { 1, 2, 3 } };
        here.saveBanks();
        here.saveClipboards();

        settings.replaceWithText ("not settings at all");
        here.refreshFromFile();

        EXPECT_EQ (here.banks[0].name, "Leads");
        EXPECT_EQ (namesIn (here.banks[0]), juce::StringArray ("Keep"));
        EXPECT_TRUE (here.fileStatus.startsWith ("Unreadable settings file set aside as "));
        EXPECT_EQ (settings.getSiblingFile ("Sorvane-unreadable.settings").loadFileAsString(), "not settings at all");
    }

    Library later (settings);
    EXPECT_EQ (later.banks[0].name, "Leads");
    EXPECT_EQ (namesIn (later.banks[0]), juce::StringArray ("Keep"));
    EXPECT_EQ (later.clipboardsFor ("osc")[0].name, "Saw");
}
