#include "StoreProcessTest.h"

#include "StoreFiles.h"
#include "StoreTexts.h"
#include "StoreThread.h"

// A process stopped between writing a file's temporary and giving it its name (a debugger, a suspended job) may find
// the temporary removed by another process's start, which took it for one a kill left. What it was writing is
// written again, or the status says that it isn't saved.

TEST_F (StoreProcessTest, WhatWaitsAtACloseWhoseKeptFilesTemporaryIsRemovedIsWrittenAgainOrSaidToBeUnsaved)
{
    struct Case
    {
        const char* name;
        int removals;
        bool kept;
    };

    const Case cases[] {
        { "removed once", 1, true },
        { "removed at every write", StoreFiles::createAttempts, false },
    };

    writeStartingFile (1);

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto name = "Kept " + juce::String ((int) i);
        juce::StringArray said;

        {
            // Another process holds the lock past the close, so the change is kept beside the file.
            auto holder = holdLock();
            const ScopedTemporaryRemover remover ("Sorvane-unsaved", c.removals);
            StoreThread store (settings, {});
            ASSERT_TRUE (store.waitUntilRead (30000));
            store.handOver (1, LibraryChanges::appendFromFile (0, programsNamed (name, 1), {}));
            store.close (0);
            said = store.takeNews().said;
            EXPECT_EQ (remover.removed, c.removals);
            letGo (*holder);
        }

        EXPECT_EQ (said.contains (StoreTexts::notKept (temporaryGone)), ! c.kept) << said.joinIntoString ("\n");
        EXPECT_EQ (keptFiles().size(), c.kept ? 1 : 0);
        EXPECT_EQ (countOf (*reread(), name), c.kept ? 1 : 0);
    }
}

TEST_F (StoreProcessTest, ABankFileWhoseTemporaryIsRemovedIsWrittenAgainAtOnce)
{
    StoreThread store (settings, {});
    store.handOver (1, LibraryChanges::appendFromFile (0, programsNamed ("Full", maxBankPrograms), {}));
    ASSERT_TRUE (store.waitUntilSaved (1, 30000));
    store.takeNews();

    const ScopedTemporaryRemover remover ("Sorvane-bank1-full", 1);
    Program refused;
    refused.name = "Refused";
    store.handOver (2, LibraryChanges::appendReceived (0, refused));
    ASSERT_TRUE (store.waitUntilSaved (2, 30000));
    EXPECT_EQ (remover.removed, 1);

    // Nothing about the settings file, which was never in question: only where the program is.
    const auto bankFile = folder.getChildFile ("Sorvane-bank1-full.MM2-BANK.syx");
    EXPECT_EQ (store.takeNews().said.joinIntoString ("\n"), StoreTexts::notAddedKeptIn ("Bank 1", 1, bankFile.getFileName()));
    const auto bytes = bytesOf (bankFile);
    std::vector<ProgramEntry> found;
    ASSERT_EQ (parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(), found), 1);
    EXPECT_EQ (programName (found[0]), "Refused");
    store.close (0);
}
