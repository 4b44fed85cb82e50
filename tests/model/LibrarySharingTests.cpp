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

        // Each change is made on what the other store wrote last, though neither read it in between.
        edit (first, [] (Library& l) { l.banks[0].name = "Leads"; });
        edit (second, [] (Library& l) { l.banks[1].entries.push_back (entryFor (storedMessage ("Pad"))); });

        edit (first, [] (Library& l) { l.clipboardsFor ("osc")[0] = { "Saw", { 1, 2, 3 } }; });
        EXPECT_EQ (namesIn (first.banks[1]), juce::StringArray ("Pad"));

        // The same bank, and the clipboards, changed in turn: each change adds to the other's.
        edit (second, [] (Library& l) { l.clipboardsFor ("env")[2] = { "Pluck", { 4 } }; });
        edit (first, [] (Library& l) { l.banks[1].entries.push_back (entryFor (storedMessage ("Bass"))); });
        EXPECT_EQ (first.clipboardsFor ("env")[2].name, "Pluck");

        edit (second, [] (Library& l) { l.banks[2].entries.push_back (entryFor (storedMessage ("Keys"))); });
        edit (second, [] (Library& l) { l.banks[0].name = "Solo"; });
        edit (first, [] (Library& l) { l.clipboardsFor ("osc")[1] = { "Square", { 5 } }; });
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

    edit (here, [] (Library& l) { l.banks[0].entries = { entryFor (storedMessage ("One")), entryFor (storedMessage ("Two")) }; });
    there.refreshFromFile();
    here.selectProgram (0, 1, false, false);
    deliveredChanges (here, counter);

    EXPECT_FALSE (here.refreshFromFile()) << "nothing was saved elsewhere";
    EXPECT_EQ (deliveredChanges (here, counter), 0);

    // Only the name changed: the programs, and the selection made on them, stay.
    edit (there, [] (Library& l) { l.banks[0].name = "Renamed"; });
    EXPECT_FALSE (here.refreshFromFile());
    EXPECT_EQ (deliveredChanges (here, counter), 1);
    EXPECT_EQ (here.banks[0].name, "Renamed");
    EXPECT_TRUE (here.banks[0].entries[1].selected);
    EXPECT_EQ (here.banks[0].anchor, 1);

    // Other programs: an index held by a view may name another program now, and the selection is gone.
    edit (there, [] (Library& l) { l.banks[0].entries.insert (l.banks[0].entries.begin(), entryFor (storedMessage ("Zero"))); });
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
        edit (here, [] (Library& l)
              {
                  l.banks[0].name = "Leads";
                  l.banks[0].entries.push_back (entryFor (storedMessage ("Keep")));
                  l.clipboardsFor ("osc")[0] = { "Saw", { 1, 2, 3 } };
              });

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
