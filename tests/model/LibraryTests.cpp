/*
 * Opens a Library on a settings file, changes it or clicks in it, and compares the banks it shows
 * with the text it stores. Most round trips open a second library on the same file, so what is
 * checked there has come back from disk and not from memory. The click tests fill the banks
 * directly and count the change messages that reach a listener. The last test goes through the
 * shared store instead, which lives as long as somebody holds it.
 */
#include "LibraryFixture.h"
#include "Program.h"
#include "ScopedHome.h"
#include "SettingsFile.h"

namespace
{
    // One character for each entry, "x" if selected and "." if not, so a comparison checks the
    // length of the bank along with its selection: eight entries with the third selected give
    // "..x.....".
    juce::String selectionText (const Bank& bank)
    {
        juce::String text;

        for (const auto& entry : bank.entries)
            text << (entry.selected ? "x" : ".");

        return text;
    }
} // namespace

TEST_F (LibraryTest, WithoutAFileStartsEmpty)
{
    SettledLibrary library (settings);

    for (int i = 0; i < 3; ++i)
    {
        // Indexes count from 0 and the default names from 1, so bank 0 is "Bank 1".
        EXPECT_EQ (library.banks[(size_t) i].name, "Bank " + juce::String (i + 1));
        EXPECT_TRUE (library.banks[(size_t) i].entries.empty());
        EXPECT_EQ (library.banks[(size_t) i].anchor, -1);
    }

    EXPECT_EQ (library.getReceiveBank(), -1);
    EXPECT_EQ (library.clipboards.slots().size(), 14u);
    // With no change made there is nothing to wait for, and opening a library must not create the
    // file by itself.
    EXPECT_TRUE (library.waitUntilSaved (10000));
    EXPECT_FALSE (settings.exists());
}

TEST_F (LibraryTest, BanksRoundTripThroughTheSettingsFile)
{
    const auto lead = storedMessage ("Lead", 1, 5);
    const auto pad = storedMessage ("Pad", 3, 2);
    // A letter outside ASCII and the five characters XML reserves, as the file is XML and has to
    // escape them. The hex escape ends at the "s", which is no hex digit; a letter from a to f
    // there would be taken into it.
    const juce::String umlauts (juce::CharPointer_UTF8 ("B\xc3\xa4sse <&\"'>"));

    {
        SettledLibrary library (settings);
        library.change (LibraryChanges::renameBank (0, umlauts));
        library.change (addPrograms (0, { lead, pad }));
        library.change (LibraryChanges::renameBank (1, {}));
        // The file itself is read next, so the last change goes through saved, and the three made
        // before it have to be in the file as well.
        saved (library, addPrograms (2, { pad }));

        // The stored form is JUCE's own base-64 text, so files written by earlier builds stay readable.
        const auto stored = loadSettingsFile (settings).values;
        EXPECT_EQ (stored.at ("bank0v3"), base64Of ({ lead, pad }));
        // JUCE writes the number of bytes before the full stop: two programs of 216 bytes make
        // 432.
        EXPECT_TRUE (stored.at ("bank0v3").startsWith ("432."));
        EXPECT_EQ (stored.at ("bank2v3"), base64Of ({ pad }));
        EXPECT_EQ (stored.count ("bank1v3"), 0u) << "only what changed is written";
        EXPECT_EQ (stored.count ("bank2name"), 0u);
    }

    // The first library is closed by now, so these banks can only come from the file.
    SettledLibrary reread (settings);
    EXPECT_EQ (reread.banks[0].name, umlauts);
    EXPECT_EQ (reread.banks[1].name, "Bank 2"); // an empty stored name keeps the default
    EXPECT_EQ (reread.banks[2].name, "Bank 3");

    ASSERT_EQ (reread.banks[0].entries.size(), 2u);
    EXPECT_EQ (reread.banks[0].entries[0].data, lead);
    EXPECT_EQ (reread.banks[0].entries[1].data, pad);
    EXPECT_TRUE (reread.banks[1].entries.empty());
    ASSERT_EQ (reread.banks[2].entries.size(), 1u);
    EXPECT_EQ (reread.banks[2].entries[0].data, pad);
}

TEST_F (LibraryTest, OlderDataKeyIsReadOnlyWhenTheNewOneIsEmpty)
{
    const auto old = storedMessage ("Old");
    juce::MemoryBlock mixed (old.data(), old.size());
    // Two messages back to back in one value: the reader has to split them, and the second must
    // come out as what a default Program writes.
    mixed.append (initProgramSysEx.data(), initProgramSysEx.size());

    // One bank for each state of the newer key. Bank 0 has none, so the older key is read. Bank 1
    // holds "0.", a bank saved with no programs, which counts as a value and hides the older key.
    // Bank 2 holds an empty text, which counts as none.
    ASSERT_TRUE (writeSettingsFile (settings, { { "bank0data", mixed.toBase64Encoding() }, { "bank1v3", "0." }, { "bank1data", base64Of ({ storedMessage ("Ignored") }) }, { "bank2v3", "" }, { "bank2data", base64Of ({ storedMessage ("Older") }) } }));

    SettledLibrary library (settings);
    ASSERT_EQ (library.banks[0].entries.size(), 2u);
    EXPECT_EQ (library.banks[0].entries[0].data, storedMessage ("Old"));
    EXPECT_EQ (library.banks[0].entries[1].data, Program().toSysEx (-1));
    EXPECT_TRUE (library.banks[1].entries.empty());
    ASSERT_EQ (library.banks[2].entries.size(), 1u);
    EXPECT_EQ (library.banks[2].entries[0].data, storedMessage ("Older"));
}

TEST_F (LibraryTest, DamagedBankTextLosesOnlyThatBank)
{
    // JUCE's reader would size the block from the count before the full stop: "-1" throws or aborts, a huge
    // count allocates gigabytes while the host loads the plug-in.
    const auto two = base64Of ({ storedMessage ("One"), storedMessage ("Two") });
    // The text after the full stop, without the stop, so that each case below can put its own
    // count in front of the same characters.
    const auto characters = two.fromFirstOccurrenceOf (".", false, false);

    // The count is an upper limit, and the characters present are another. 432 bytes take 576
    // characters of six bits each; half of them, 288, hold 216 bytes, which is one whole program.
    // A huge count therefore still gives the two programs that are there, while a count that isn't
    // plain digits gives none.
    const struct Case
    {
        const char* what;
        juce::String text;
        size_t entries;
    } cases[] {
        { "intact", two, 2 },
        { "negative count", "-1." + characters, 0 },
        { "count beyond int", "2000000000." + characters, 2 },
        { "count beyond int64", "99999999999999999999999999." + characters, 2 },
        { "count with a sign", "+432." + characters, 0 },
        { "count with a space", " 432." + characters, 0 },
        { "no count", "." + characters, 0 },
        { "smaller count", "216." + characters, 1 },
        { "cut-off text", "432." + characters.substring (0, characters.length() / 2), 1 },
        { "no full stop", "432", 0 },
        { "empty bank", "0.", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The bank's own name, the next bank and the clipboards stand in the same file as the
        // damaged value and have to come through in every case.
        ASSERT_TRUE (writeSettingsFile (settings, { { "bank0name", "Damaged" }, { "bank0v3", c.text }, { "bank1v3", base64Of ({ storedMessage ("Safe") }) }, { "clipboards", R"({"osc": [{"name": "Kept", "values": [1]}]})" } }));

        SettledLibrary library (settings);
        EXPECT_EQ (library.banks[0].name, "Damaged");
        EXPECT_EQ (library.banks[0].entries.size(), c.entries);
        ASSERT_EQ (library.banks[1].entries.size(), 1u);
        EXPECT_EQ (library.banks[1].entries[0].data, storedMessage ("Safe"));
        EXPECT_EQ (library.clipboardsFor ("osc")[0].name, "Kept");
    }
}

TEST_F (LibraryTest, SaveReplacesTheFileRatherThanRewritingIt)
{
    SettledLibrary library (settings);
    saved (library, LibraryChanges::renameBank (0, "Before"));

    // A second name for the file as it is now. A save that rewrote the file in place would show through it;
    // one written beside the file and renamed over it leaves it whole, as a crash or a full disk mid-save would.
    const auto previous = folder.getChildFile ("previous.settings");
    // Both names must be on one file system for a hard link, hence the same folder. Renaming
    // another file over the first name leaves the data under the second untouched.
    ASSERT_EQ (::link (settings.getFullPathName().toRawUTF8(), previous.getFullPathName().toRawUTF8()), 0);

    saved (library, LibraryChanges::renameBank (0, "After"));

    EXPECT_TRUE (previous.loadFileAsString().contains ("Before"));
    EXPECT_FALSE (previous.loadFileAsString().contains ("After"));
    EXPECT_TRUE (settings.loadFileAsString().contains ("After"));

    // No temporary file left behind: the settings, the second name, and the lock every process takes.
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        names.add (file.getFileName());

    // The order in which a folder lists its files isn't fixed. Sorting without regard to case puts
    // "previous" before "Sorvane"; by character code the capital S would come first.
    names.sort (true);
    EXPECT_EQ (names, juce::StringArray ("previous.settings", "Sorvane.settings", "Sorvane.settings.lock"));
}

TEST_F (LibraryTest, ClickSelection)
{
    SettledLibrary library (settings);
    ChangeCounter counter;
    library.addChangeListener (&counter);
    // Resized directly and not through a change, so no message is pending when the first click is
    // counted.
    library.banks[1].entries.resize (8);

    // The steps build on each other and can't be reordered. Shift at 5 with the anchor at 2
    // selects 2 to 5, both included, and moves the anchor to 5. Ctrl at 3 takes that one out but
    // leaves the anchor, so Shift at 0 selects 0 to 5 and fills the gap again. Ctrl that adds a
    // program does move the anchor, as the last step shows.
    const struct Case
    {
        const char* what;
        int index;
        bool toggle, range;
        const char* selected;
        int anchor;
    } cases[] {
        { "click", 2, false, false, "..x.....", 2 },
        { "Shift extends from the anchor", 5, false, true, "..xxxx..", 5 },
        { "Ctrl deselects, anchor stays", 3, true, false, "..x.xx..", 5 },
        { "Shift again, back to 0", 0, false, true, "xxxxxx..", 0 },
        { "click selects one alone", 7, false, false, ".......x", 7 },
        { "Ctrl adds", 1, true, false, ".x.....x", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        library.selectProgram (1, c.index, c.toggle, c.range);
        EXPECT_EQ (selectionText (library.banks[1]), c.selected);
        EXPECT_EQ (library.banks[1].anchor, c.anchor);
        EXPECT_EQ (deliveredChanges (library, counter), 1);
    }

    library.clearSelection (1);
    EXPECT_EQ (selectionText (library.banks[1]), "........");
    EXPECT_EQ (library.banks[1].anchor, -1);
    EXPECT_EQ (deliveredChanges (library, counter), 1);

    // Shift without an anchor: Ctrl decides between a toggle and a plain click.
    library.selectProgram (1, 6, true, true);
    EXPECT_EQ (selectionText (library.banks[1]), "......x.");
    library.selectProgram (1, 4, true, true); // now there is an anchor
    EXPECT_EQ (selectionText (library.banks[1]), "....xxx.");
    // Clearing also drops the anchor, so the Shift click that follows has none to extend from.
    library.clearSelection (1);
    library.selectProgram (1, 3, false, true);
    EXPECT_EQ (selectionText (library.banks[1]), "...x....");
    // The counter is declared after the library and so is destroyed before it; the library must
    // not be left with its address.
    library.removeChangeListener (&counter);
}

TEST_F (LibraryTest, SelectionNeverReachesPastTheBank)
{
    SettledLibrary library (settings);
    ChangeCounter counter;
    library.addChangeListener (&counter);
    library.banks[0].entries.resize (8);
    library.selectProgram (0, 7, false, false);

    // The bank is reloaded shorter before the view rebuilds: the anchor 7 is stale.
    library.banks[0].entries.resize (4);
    // Taken as a plain click, since the anchor lies outside the four entries. Extending from it
    // would select 1 to 3 or reach past the end.
    library.selectProgram (0, 1, false, true);
    EXPECT_EQ (selectionText (library.banks[0]), ".x..");
    EXPECT_EQ (library.banks[0].anchor, 1);
    // Delivers what the clicks above sent, so that the zeros below count the calls in the loop
    // alone.
    deliveredChanges (library, counter);

    // Index 4 is the first past four entries, and banks 3 and -1 lie just outside banks 0 to 2.
    const struct Case
    {
        int bank, index;
    } outside[] { { 0, 4 }, { 0, -1 }, { 0, 1000 }, { 3, 0 }, { -1, 0 } };

    for (const auto& c : outside)
    {
        SCOPED_TRACE (juce::String (c.bank) + ", " + juce::String (c.index));
        // Shift, Ctrl and plain clicks are each tried, as every one of them has to check the bank
        // and the index.
        library.selectProgram (c.bank, c.index, false, true);
        library.selectProgram (c.bank, c.index, true, false);
        library.selectProgram (c.bank, c.index, false, false);
        EXPECT_EQ (selectionText (library.banks[0]), ".x..");
        EXPECT_EQ (library.banks[0].anchor, 1);
        EXPECT_EQ (deliveredChanges (library, counter), 0);
    }

    library.clearSelection (3);
    EXPECT_EQ (deliveredChanges (library, counter), 0);
    EXPECT_EQ (library.bankToSysEx (3, 3).getSize(), 0u);
    library.removeChangeListener (&counter);
}

TEST_F (LibraryTest, EveryChangeShowsAtOnceAndSendsAChangeMessage)
{
    SettledLibrary library (settings);
    ChangeCounter counter;
    library.addChangeListener (&counter);

    // Shown before the store's thread has written it, and shown the same once it has.
    library.change (LibraryChanges::renameBank (0, "Changed"));
    library.change (addPrograms (0, { storedMessage ("One") }));
    EXPECT_EQ (library.banks[0].name, "Changed");
    EXPECT_EQ (library.banks[0].entries.size(), 1u);
    // Two changes but one message: JUCE's change broadcaster merges those sent before the message
    // loop delivers them.
    EXPECT_EQ (deliveredChanges (library, counter), 1);

    ASSERT_TRUE (library.waitUntilSaved (10000));
    EXPECT_EQ (library.banks[0].name, "Changed");
    EXPECT_EQ (library.banks[0].entries.size(), 1u);

    library.change (LibraryChanges::renameBank (0, "Changed"));
    EXPECT_EQ (deliveredChanges (library, counter), 1) << "a change that changes nothing is still told";
    library.waitUntilSaved (10000);
    library.removeChangeListener (&counter);
}

TEST_F (LibraryTest, BankToSysExUsesTheBankAndGeneration)
{
    SettledLibrary library (settings);
    // Set in memory without a save; the export takes the bank as it is shown.
    library.banks[2].entries = { entryFor (storedMessage ("Keys", 2)) };

    const auto firmware3 = library.bankToSysEx (2, 3);
    ASSERT_EQ (firmware3.getSize(), (size_t) programSysExSize);
    EXPECT_EQ (static_cast<const juce::uint8*> (firmware3.getData())[6], 2); // the stored part byte stays

    const auto firmware2 = library.bankToSysEx (2, 2);
    ASSERT_EQ (firmware2.getSize(), (size_t) legacyProgramSysExSize);
    // The older form doesn't keep the stored part byte, which is 2 in this entry.
    EXPECT_EQ (static_cast<const juce::uint8*> (firmware2.getData())[6], 3);

    // A bank without programs gives an empty block.
    EXPECT_EQ (library.bankToSysEx (0, 3).getSize(), 0u);
}

TEST_F (LibraryTest, SharedWhileHeldFreshAfterRelease)
{
    // The shared store uses the default file under $HOME: point it at the test's folder.
    const ScopedHome home (folder);

    const auto expectedFile = folder.getChildFile (".config").getChildFile ("Tavrin").getChildFile ("Sorvane.settings");
    EXPECT_EQ (defaultSettingsFile(), expectedFile);

    auto first = Library::getShared();
    auto second = Library::getShared();
    EXPECT_EQ (first, second);

    const int instance = 0;
    // Set so that the -1 at the end shows the receive bank isn't carried over to a new store,
    // unlike the name, which is in the file.
    first->setReceiveBank (2, &instance);
    saved (*first, LibraryChanges::renameBank (0, "Shared"));
    EXPECT_TRUE (expectedFile.existsAsFile());

    // Watches the store without keeping it alive. It expires once both holders let go, which also
    // shows that getShared keeps no owning pointer of its own.
    const std::weak_ptr<Library> released = first;
    first.reset();
    second.reset();
    EXPECT_TRUE (released.expired());

    const auto fresh = Library::getShared();
    // This is a plain Library and not a SettledLibrary, so the test waits here before it looks at
    // the bank.
    fresh->waitUntilSaved (10000);
    EXPECT_EQ (fresh->getReceiveBank(), -1); // a new store, read again from the file
    EXPECT_EQ (fresh->banks[0].name, "Shared");
}
