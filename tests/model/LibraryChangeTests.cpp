/*
 * Follows a library change through its life as a value: written as JSON and read back, kept in a
 * file with an identity, applied to a LibraryContent or to stored settings, and dropped when a
 * later clear makes it pointless. Refused input gives an empty optional from KeptChanges, while a
 * change that can't be made gives an outcome with a note and leaves the programs in place. The
 * tests work on values in memory, with no running store and no file on disk, so none depends on
 * another.
 */
#include "KeptChanges.h"
#include "LibraryChanges.h"
#include "LibraryFixture.h"
#include "ReplacedChanges.h"
#include "StoreTexts.h"
#include "StoredSettings.h"

// The changes of the store as data: made where they are made and again on the file, and kept for the next start in
// a file that anyone may have written.

namespace
{
    using namespace LibraryChanges;

    // Part and category keep their defaults, so two calls with the same name give equal bytes and
    // programs can be compared by value.
    ProgramBytes named (const char* name)
    {
        return storedMessage (name);
    }

    // The entries are copies of one program, none of them selected; a test that drops programs
    // sets the selected flag itself first.
    Bank bankOf (size_t count)
    {
        Bank bank;
        bank.entries.resize (count, entryFor (named ("Full")));
        return bank;
    }
} // namespace

TEST (LibraryChange, EveryChangeComesBackFromItsKeptForm)
{
    // Mixes a two-byte and a four-byte UTF-8 character with quotes and markup signs, the
    // characters most easily lost or doubled when text is escaped and read back.
    const juce::String umlauts (juce::CharPointer_UTF8 ("B\xc3\xa4sse <&\"'> \xf0\x9f\x8e\xb9"));

    // The values sit at the edges of their types: the smallest and largest int, the last index of
    // a full bank (9999), and a fingerprint above the largest signed 64-bit number, which would
    // not survive as a plain JSON integer.
    const LibraryChange changes[] {
        AddPrograms { 2, { named ("One"), named ("Two") }, "Pads.MM2-BANK.syx" },
        AddPrograms { 0, { named ("Received") }, {} },
        RenameBank { 1, umlauts },
        ClearBank { 2 },
        SortBank { 0, BankOrder::byCategory },
        RenameProgram { 1, 7, named ("Old"), umlauts },
        SetProgramCategory { 0, 0, named ("Old"), 15 },
        DropSelection { 0, 2, -1, true, { 0, 3, 9999 }, 0xfedcba9876543210ull, 1 },
        StoreClipSlot { "osc", 7, { 0, -5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() } },
        RenameClipSlot { umlauts, 0, umlauts },
        ImportClipboards { R"({"osc": [{"name": "A \"quoted\" name", "values": [1]}]})" },
        ResetClipboards {},
        SetStoredValues { { { "bank0name", umlauts }, { "other", "kept" } } },
    };

    for (const auto& change : changes)
    {
        const auto text = KeptChanges::toJson (change);
        SCOPED_TRACE (text);
        EXPECT_FALSE (text.containsChar ('\n'));

        const auto back = KeptChanges::fromJson (text);
        ASSERT_TRUE (back.has_value());
        // Changes are compared by their kind and by the text they give when written again, so a
        // value altered in reading shows up as different text.
        EXPECT_EQ (back->index(), change.index());
        EXPECT_EQ (KeptChanges::toJson (*back), text);
    }

    // And as a whole file, in order, with its identity.
    const std::vector<LibraryChange> all (std::begin (changes), std::end (changes));
    const auto id = KeptChanges::newId();
    const auto bytes = KeptChanges::fileBytes ({ id, all });
    const auto read = KeptChanges::read (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->id, id);
    ASSERT_EQ (read->changes.size(), all.size());

    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ (KeptChanges::toJson (read->changes[i]), KeptChanges::toJson (all[i]));

    // Kept files are told apart by the identity they were written with, not by their bytes.
    EXPECT_NE (KeptChanges::newId(), id);
    // The same changes under a new identity must read back as a different file.
    const auto again = KeptChanges::fileBytes ({ KeptChanges::newId(), all });
    EXPECT_NE (KeptChanges::read (again.getData(), again.getSize())->id, id);

    // The order a close gives its files travels in the identity, which an earlier version reads as any other.
    const auto order = KeptChanges::orderOf (juce::Time ((juce::int64) 1700000000000), 3);
    // newId (order) puts the order into the identity and read takes it out again; an identity made
    // without one reads as order 0.
    const auto ordered = KeptChanges::fileBytes ({ KeptChanges::newId (order), all });
    EXPECT_EQ (KeptChanges::read (ordered.getData(), ordered.getSize())->order, order);
    EXPECT_EQ (KeptChanges::read (bytes.getData(), bytes.getSize())->order, 0);

    // An identity is one word of the settings file's record of kept files, or the file is not read.
    for (const auto* badId : { "", "two words", "0123456789abcdefX" })
    {
        SCOPED_TRACE (badId);
        // The change in this file is a valid one, so the identity alone can be the reason for the
        // refusal.
        const auto bad = settingsFileBytes ({ { "keptId", badId }, { "change00001", KeptChanges::toJson (all.front()) } });
        EXPECT_FALSE (KeptChanges::read (bad.getData(), bad.getSize()).has_value());
    }
}

TEST (LibraryChange, KeptFormsThatArentChangesAreRefused)
{
    // What goes to the synth as it is must be whole, valid messages; what names a bank must name one of three.
    auto statusByteInside = named ("Bad");
    // Byte 20 lies behind the name and the category, so the frame stays whole; F7 there would end
    // the message early on its way to a synth.
    statusByteInside[20] = 0xf7;
    // Gives a std::string so that the programs can be joined into the raw JSON literals below.
    const auto programs = [] (std::initializer_list<ProgramBytes> list)
    {
        return base64Of (list).toStdString();
    };

    // Most cases are close to a valid form, so one check has to catch each. 4294967296 is 2 to the
    // 32nd: cut down to an int it would become 0 and clear the first bank. The half message
    // replaces the length in front of the base-64 text, "216.", with "108.", so the text decodes
    // to a size that isn't a whole number of messages. The shown program must be exactly one,
    // since it says which program the user meant.
    const struct Case
    {
        const char* what;
        std::string json;
    } cases[] {
        { "not JSON", "addPrograms" },
        { "not an object", "[1, 2]" },
        { "no kind", R"({"bank": 0})" },
        { "an unknown kind", R"({"change": "explode", "bank": 0})" },
        { "a fourth bank", R"({"change": "clearBank", "bank": 3})" },
        { "a negative bank", R"({"change": "clearBank", "bank": -1})" },
        { "a bank as text", R"({"change": "clearBank", "bank": "0"})" },
        { "a bank beyond int", R"({"change": "clearBank", "bank": 4294967296})" },
        { "a missing name", R"({"change": "renameBank", "bank": 0})" },
        { "an unknown order", R"({"change": "sortBank", "bank": 0, "order": "size"})" },
        { "a message with a status byte inside",
          R"({"change": "addPrograms", "bank": 0, "fileName": "", "programs": ")" + programs ({ statusByteInside }) + "\"}" },
        { "half a message", R"({"change": "addPrograms", "bank": 0, "fileName": "", "programs": "108.)" + programs ({ named ("Half") }).substr (4) + "\"}" },
        { "programs that aren't base-64 text", R"({"change": "addPrograms", "bank": 0, "fileName": "", "programs": "many"})" },
        { "a shown program of two", R"({"change": "renameProgram", "bank": 0, "index": 0, "name": "x", "shown": ")" + programs ({ named ("A"), named ("B") }) + "\"}" },
        { "a negative index", R"({"change": "renameProgram", "bank": 0, "index": -1, "name": "x", "shown": ")" + programs ({ named ("A") }) + "\"}" },
        { "a fingerprint that isn't one",
          R"({"change": "dropSelection", "source": 0, "target": 1, "dropIndex": 0, "copy": false, "selected": [0], "sourceSeen": "xyz", "targetSeen": "1"})" },
        { "a selection that isn't indexes",
          R"({"change": "dropSelection", "source": 0, "target": 1, "dropIndex": 0, "copy": false, "selected": [0.5], "sourceSeen": "1", "targetSeen": "1"})" },
        { "values nested too deep", R"({"change": "storeClipSlot", "section": "osc", "slot": 0, "values": [[[[[1]]]]]})" },
        { "stored values that aren't text", R"({"change": "setStoredValues", "values": {"bank0name": 5}})" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (KeptChanges::fromJson (juce::String::fromUTF8 (c.json.data(), (int) c.json.size())).has_value());
    }
}

TEST (LibraryChange, AKeptFileNamesItsBankFilesOrIsNotRead)
{
    // A start names what it writes for a kept file's refused programs there; a name is built from a number, never
    // taken from the file.
    KeptChanges::Kept kept { KeptChanges::newId(), { AddPrograms { 0, { named ("Refused") }, {} } } };
    // Sizes are whole multiples of a message, here 216 and 648 bytes, and each bank has at most
    // one record. The first fingerprint has a leading zero digit, which must not change its value
    // on the way.
    kept.bankFiles = { { 0, 1, programSysExSize, 0x0123456789abcdefull }, { 2, 1001, 3 * programSysExSize, 7 } };
    const auto bytes = KeptChanges::fileBytes (kept);
    const auto read = KeptChanges::read (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->id, kept.id);
    EXPECT_EQ (read->bankFiles, kept.bankFiles);

    // Builds the file with the good identity and the good change, so that only the record differs
    // from one that is read.
    const auto withRecord = [&kept] (const juce::String& record)
    {
        return settingsFileBytes ({ { "keptId", kept.id }, { "change00001", KeptChanges::toJson (kept.changes.front()) }, { "refusedProgramsIn", record } });
    };

    // One bad record refuses the whole file, changes included. Number 0 is out because numbers
    // start at 1, and 100 bytes because they don't make a message of 216. A path in place of the
    // number must not reach a file name, and an extra member is refused, not skipped.
    const struct Case
    {
        const char* what;
        const char* record;
    } cases[] {
        { "not a list", R"({"bank": 0})" },
        { "a fourth bank", R"([{"bank": 3, "number": 1, "size": 216, "fingerprint": "1"}])" },
        { "a bank twice", R"([{"bank": 0, "number": 1, "size": 216, "fingerprint": "1"}, {"bank": 0, "number": 2, "size": 216, "fingerprint": "2"}])" },
        { "a number that names no file", R"([{"bank": 0, "number": 0, "size": 216, "fingerprint": "1"}])" },
        { "a name instead of a number", R"([{"bank": 0, "number": "../../.profile", "size": 216, "fingerprint": "1"}])" },
        { "part of a message", R"([{"bank": 0, "number": 1, "size": 100, "fingerprint": "1"}])" },
        { "a fingerprint that isn't one", R"([{"bank": 0, "number": 1, "size": 216, "fingerprint": "xyz"}])" },
        { "a member more", R"([{"bank": 0, "number": 1, "size": 216, "fingerprint": "1", "file": "x"}])" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bad = withRecord (c.record);
        EXPECT_FALSE (KeptChanges::read (bad.getData(), bad.getSize()).has_value());
    }
}

TEST (LibraryChange, ABankTakesAtMostTenThousandPrograms)
{
    LibraryContent content;
    // One place is left, so two programs would make 10001. The add is refused as a whole: neither
    // program goes in, and both come back in notAdded.
    content.banks[0] = bankOf (maxBankPrograms - 1);
    content.banks[0].name = "Full";
    content.banks[1] = bankOf (2);

    auto outcome = applyChange (AddPrograms { 0, { named ("A"), named ("B") }, {} }, content);
    EXPECT_FALSE (outcome.changed);
    EXPECT_EQ (outcome.note, StoreTexts::bankFull ("Full"));
    EXPECT_EQ (outcome.fullBank, 0);
    EXPECT_EQ (outcome.notAdded, (std::vector<ProgramBytes> { named ("A"), named ("B") })) << "for the store to keep";
    EXPECT_EQ (content.banks[0].entries.size(), maxBankPrograms - 1);

    // Exactly 10000 is still allowed.
    EXPECT_TRUE (applyChange (AddPrograms { 0, { named ("A") }, {} }, content).changed);
    EXPECT_EQ (content.banks[0].entries.size(), maxBankPrograms);

    // A drop into a full bank is refused; one within it still moves.
    content.banks[1].entries[0].selected = true;
    // dropSelection reads the selected flags at the moment it is called, so the flag is set before
    // it. The last argument asks for a copy: the refused copy exists nowhere else, which is why it
    // is handed back in notAdded.
    outcome = applyChange (dropSelection (content, 1, 0, 0, true), content);
    EXPECT_EQ (outcome.note, StoreTexts::bankFull ("Full"));
    EXPECT_EQ (outcome.notAdded, (std::vector<ProgramBytes> { content.banks[1].entries[0].data }));
    EXPECT_EQ (content.banks[0].entries.size(), maxBankPrograms);
    EXPECT_EQ (content.banks[1].entries.size(), 2u);

    // A move refused leaves its programs where they are: nothing for the store to keep elsewhere.
    content.banks[1].entries[0].selected = true;
    // The same drop as a move.
    outcome = applyChange (dropSelection (content, 1, 0, 0, false), content);
    EXPECT_EQ (outcome.note, StoreTexts::bankFull ("Full"));
    EXPECT_TRUE (outcome.notAdded.empty());
    EXPECT_EQ (content.banks[1].entries.size(), 2u);

    // The last program is the "A" added above. Moving it to the front of its own bank takes one
    // out and puts one in, so the count stays at 10000 and the limit doesn't apply.
    content.banks[0].entries.back().selected = true;
    EXPECT_TRUE (applyChange (dropSelection (content, 0, 0, 0, false), content).changed);
    EXPECT_EQ (programName (content.banks[0].entries.front()), "A");
}

TEST (LibraryChange, ADropMovesWhatTheUserSawOrNothing)
{
    LibraryContent shown;
    shown.banks[0].entries = { entryFor (named ("One")), entryFor (named ("Two")), entryFor (named ("Three")) };
    shown.banks[0].entries[1].selected = true;
    // The drop carries the selected indexes, here only 1, and fingerprints of both banks as they
    // were shown. It no longer needs the content it was made from.
    const auto drop = dropSelection (shown, 0, 1, 0, false);

    // The file holds the same programs, without the selection, which lives in one process only.
    LibraryContent stored;
    stored.banks[0].entries = { entryFor (named ("One")), entryFor (named ("Two")), entryFor (named ("Three")) };
    auto same = stored;
    // Applies although nothing is selected in this content: the indexes come from the drop itself,
    // and the fingerprints match because the selection is no part of them.
    EXPECT_TRUE (applyChange (drop, same).changed);
    EXPECT_EQ (same.banks[0].entries.size(), 2u);
    ASSERT_EQ (same.banks[1].entries.size(), 1u);
    EXPECT_EQ (programName (same.banks[1].entries[0]), "Two");

    // Another process changed the source: nothing moves, and the user is told.
    auto changed = stored;
    // The new program goes to the end, so index 1 still names "Two". The drop is refused all the
    // same, since the fingerprint covers the whole bank and not just the programs that would move.
    changed.banks[0].entries.push_back (entryFor (named ("Four")));
    const auto outcome = applyChange (drop, changed);
    EXPECT_FALSE (outcome.changed);
    EXPECT_EQ (outcome.note, StoreTexts::programChangedElsewhere);
    EXPECT_EQ (changed.banks[0].entries.size(), 4u);
    EXPECT_TRUE (changed.banks[1].entries.empty());
}

TEST (StoredSettings, AChangeRewritesOnlyTheValuesItTouches)
{
    // Holds values that a full rewrite would lose: a bank value that can't be decoded, an older
    // key beside the current one, a clipboard section and a key this code doesn't know.
    const SettingsValues file {
        { "bank0name", "Leads" },
        { "bank0v3", base64Of ({ named ("One") }) },
        { "bank0data", "older programs, kept as they are" },
        { "bank1v3", "3.garbage that reads as no program" },
        { "clipboards", R"({"osc": [], "newer": [{"name": "kept"}]})" },
        { "otherVersion", "kept" },
    };

    StoredSettings stored (file);
    stored.apply (RenameBank { 2, "Third" });
    stored.apply (StoreClipSlot { "env", 0, { 1 } });
    // Goes through the bytes of a whole settings file, so the check covers what would be written
    // and not just the values in memory.
    const auto bytes = stored.fileBytes();
    auto values = settingsFileContent (bytes.getData(), bytes.getSize()).values;

    EXPECT_EQ (values.at ("bank2name"), "Third");
    // The clipboards share one value, so storing a slot rewrites all of it; the unknown section
    // has to be carried over into the new text.
    EXPECT_TRUE (values.at ("clipboards").contains ("\"newer\": [{\"name\": \"kept\"}]"));
    EXPECT_EQ (contentOf (values).clipboards.slots().at ("env")[0].values, std::vector<int> { 1 });
    // With the two touched values taken out, the rest must equal the original. bank2name was not
    // in the file before, so only clipboards has to go from the other side.
    values.erase ("bank2name");
    values.erase ("clipboards");

    auto untouched = file;
    untouched.erase ("clipboards");
    EXPECT_EQ (values, untouched);
}

TEST (LibraryChange, WhatALaterClearOfItsBankReplacesIsLeftOut)
{
    LibraryContent content;
    content.banks[0] = bankOf (2);
    content.banks[1] = bankOf (2);
    const auto add = [] (int bank)
    {
        return LibraryChange (AddPrograms { bank, { named ("A") }, {} });
    };
    content.banks[0].entries[0].selected = true;
    // A copy from bank 0 into bank 1: its result lies in bank 1, but what it copies depends on the
    // changes made to bank 0 before it.
    const auto dropAcross = dropSelection (content, 0, 1, 0, true);

    // A clear makes earlier changes of its bank pointless, unless something in between still needs
    // them. In the fourth case the add at 0 stays because the drop at 1 copies from that bank,
    // while the add at 2 comes after the drop and goes, which leaves 0, 1 and 3. Stored values can
    // touch any bank, so they hold back what comes before them in the same way.
    const struct Case
    {
        const char* what;
        std::vector<LibraryChange> changes;
        std::vector<size_t> left; // the indexes of the changes that stay
    } cases[] {
        { "every change of the bank before its clear", { add (0), renameBank (0, "X"), sortBank (0, BankOrder::byName), clearBank (0), add (0) }, { 3, 4 } },
        { "an earlier clear too", { clearBank (0), add (0), clearBank (0) }, { 2 } },
        { "another bank's changes stay", { add (1), add (0), clearBank (0) }, { 0, 2 } },
        { "a drop between banks keeps what it depends on", { add (0), dropAcross, add (0), clearBank (0) }, { 0, 1, 3 } },
        { "whole stored values keep everything before them", { add (0), SetStoredValues {}, clearBank (0) }, { 0, 1, 2 } },
        { "nothing without a clear", { add (0), add (0), renameBank (0, "X") }, { 0, 1, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto left = withoutReplaced (c.changes);
        // Stops the case on a wrong count, because the loop below uses the same index for both
        // lists. Comparing position by position also pins that the changes that stay keep their
        // order.
        ASSERT_EQ (left.size(), c.left.size());

        for (size_t i = 0; i < left.size(); ++i)
            EXPECT_EQ (KeptChanges::toJson (left[i]), KeptChanges::toJson (c.changes[c.left[i]]));
    }
}
