/*
 * Tests the editing operations on a bank: dropping, sorting, renaming, categorising, appending,
 * clearing, and naming the files it is saved to. Most tests walk a table of cases, build a fresh
 * bank for each with bankOf(), run one operation and compare the result as text. namesOf() folds
 * order, names and selection into one string, so a single comparison covers all three. The anchor
 * and the return value are checked separately where they matter.
 */
#include "BankEditing.h"
#include "FileNameStem.h"
#include "LibraryFixture.h"
#include "Program.h"

namespace
{
    /** A bank of programs named by the texts, each with its category; marked ones are selected. */
    Bank bankOf (const std::vector<const char*>& names, const std::vector<int>& selected = {}, const std::vector<int>& categories = {})
    {
        Bank bank;
        auto category = categories.begin();

        for (auto* name : names)
        {
            // Categories pair with names by position, and names beyond the end of the list get 0.
            const auto c = category != categories.end() ? *category++ : 0;
            bank.entries.push_back (entryFor (storedMessage (name, 3, (juce::uint8) c)));
        }

        // These are positions in the names list and are not range checked, so each must be below
        // its length.
        for (auto index : selected)
            bank.entries[(size_t) index].selected = true;

        return bank;
    }

    // A selected program gets a star: a selected "Kept" followed by an unselected "Got" reads
    // "Kept*,Got".
    juce::String namesOf (const Bank& bank)
    {
        juce::StringArray names;

        for (const auto& entry : bank.entries)
            names.add (programName (entry) + (entry.selected ? "*" : ""));

        return names.joinIntoString (",");
    }

    juce::String nameBytes (const ProgramEntry& entry)
    {
        // Group size 0 leaves out the spaces between bytes, so eight name bytes become 16 hex
        // digits.
        return juce::String::toHexString (entry.data.data() + programNameOffset, programNameLength, 0);
    }
} // namespace

TEST (BankEditing, DropMovesOrCopiesTheSelection)
{
    const struct Case
    {
        const char* what;
        std::vector<int> selected;
        bool otherBank;
        // A gap in the target as it stands before the drop. Moving 2 and 3 to gap 4 puts them at
        // positions 2 and 3, because both left places before the gap. With 1 and 5 going to gap 3
        // only one did, so they land from position 2.
        int dropIndex;
        bool copy;
        const char* target;
        const char* source; // after the drop, when it is another bank
    } cases[] {
        { "move 2, 3 above 5", { 1, 2 }, false, 4, false, "1,4,2,3,5", "" },
        { "copy 2, 3 above 5", { 1, 2 }, false, 4, true, "1,2,3,4,2,3,5", "" },
        { "move to the top", { 1, 2 }, false, 0, false, "2,3,1,4,5", "" },
        { "move below the last", { 1, 2 }, false, 5, false, "1,4,5,2,3", "" },
        { "move into its own gap", { 1, 2 }, false, 2, false, "1,2,3,4,5", "" },
        { "move around a program", { 0, 4 }, false, 3, false, "2,3,1,5,4", "" },
        { "no drop index appends", { 1, 2 }, false, -1, false, "1,4,5,2,3", "" },
        { "past the end appends", { 1, 2 }, false, 99, false, "1,4,5,2,3", "" },
        { "move to another bank", { 1, 2 }, true, 1, false, "a,2,3,b", "1,4,5" },
        { "another bank, appended", { 1, 2 }, true, -1, false, "a,b,2,3", "1,4,5" },
        { "copy to another bank", { 3 }, true, 0, true, "4,a,b", "1,2,3,4,5" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto source = bankOf ({ "1", "2", "3", "4", "5" }, c.selected);
        // "a" starts out selected, so the expected texts without stars also show that a drop
        // clears the target's earlier selection.
        auto other = bankOf ({ "a", "b" }, { 0 });
        // Both anchors start at a real index, so the -1 checks below can't pass by default.
        source.anchor = other.anchor = 1;
        // A reference, so within one bank source and target are the same object and
        // dropSelection() has to cope with that.
        auto& target = c.otherBank ? other : source;

        EXPECT_TRUE (dropSelection (source, target, c.dropIndex, c.copy));

        EXPECT_EQ (namesOf (target), c.target); // nothing stays selected, "*" would show it

        if (c.otherBank)
            EXPECT_EQ (namesOf (source), c.source);

        EXPECT_EQ (source.anchor, -1);
        EXPECT_EQ (target.anchor, -1);
    }
}

// A refused drop must leave the target's own selection alone too, hence the star still on "a".
TEST (BankEditing, DropWithoutSelectionChangesNothing)
{
    auto source = bankOf ({ "1", "2", "3" });
    auto target = bankOf ({ "a" }, { 0 });

    EXPECT_FALSE (dropSelection (source, target, 0, false));
    EXPECT_EQ (namesOf (source), "1,2,3");
    EXPECT_EQ (namesOf (target), "a*");
}

TEST (BankEditing, SortOrders)
{
    const struct Case
    {
        const char* what;
        BankOrder order;
        std::vector<const char*> names;
        std::vector<int> categories;
        std::vector<int> selected;
        const char* expected;
    } cases[] {
        { "numbers by value", BankOrder::byName, { "Pad 10", "Pad 9", "Pad 1" }, {}, {}, "Pad 1,Pad 9,Pad 10" },
        { "letters ignore case", BankOrder::byName, { "bass", "Arp", "BASS", "chord" }, {}, {}, "Arp,bass,BASS,chord" },
        { "equal names keep their order", BankOrder::byName, { "Same", "Lead", "Same" }, { 2, 0, 1 }, {}, "Lead,Same,Same" },
        { "category, then name", BankOrder::byCategory, { "Zed", "Bee", "Ant", "Cat" }, { 3, 0, 3, 0 }, {}, "Bee,Cat,Ant,Zed" },
        { "selection follows", BankOrder::byName, { "C", "A", "B" }, {}, { 0, 2 }, "A,B*,C*" },
        { "an empty bank", BankOrder::byCategory, {}, {}, {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bank = bankOf (c.names, c.selected, c.categories);
        // The anchor is an index, not a program: sorting leaves it at 1 whichever program ends up
        // there, even in an empty bank.
        bank.anchor = 1;

        sortBank (bank, c.order);

        EXPECT_EQ (namesOf (bank), c.expected);
        EXPECT_EQ (bank.anchor, 1);
    }

    // Stability shows in what the names don't: the categories of the two "Same" programs.
    auto bank = bankOf ({ "Same", "Lead", "Same" }, {}, { 2, 0, 1 });
    sortBank (bank, BankOrder::byName);
    // The first "Same" had category 2 and the last had 1. Seeing 2 before 1 shows that sorting by
    // name neither swaps equals nor falls back on the category.
    EXPECT_EQ (programCategory (bank.entries[1]), 2);
    EXPECT_EQ (programCategory (bank.entries[2]), 1);

    // Categories compare as unsigned bytes: a stray 127 sorts last.
    bank = bankOf ({ "A", "B" }, {}, { 127, 4 });
    sortBank (bank, BankOrder::byCategory);
    EXPECT_EQ (namesOf (bank), "B,A");
}

TEST (BankEditing, RenameWritesTheSynthsNameRule)
{
    const struct Case
    {
        const char* what;
        juce::String text;
        bool changed;
        // "Bass~Lead12" is cut to eight characters and its ~ (7e) is stored as z (7a). 0xe9 loses
        // its top bit and becomes 69, an i. 0x80 would become 00 that way and is stored as a
        // space, 20.
        const char* bytes; // bytes 8 to 15 afterwards, in hex
    } cases[] {
        { "short name padded", "Bob", true, "426f622020202020" },
        { "cut to eight", "Bass~Lead12", true, "426173737a4c6561" },
        { "same name saves nothing", "Old", false, "4f6c642020202020" },
        { "control characters become spaces", juce::String ("a\tb") + juce::String::charToString (1), true, "6120622020202020" },
        { "beyond ASCII keeps seven bits", juce::String::charToString (0xe9), true, "6920202020202020" },
        { "never a NUL", juce::String::charToString (0x80) + "x", true, "2078202020202020" },
        { "case counts", "OLD", true, "4f4c442020202020" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bank = bankOf ({ "Old" });

        // The result tells whether the stored bytes changed: "Old" is padded to the eight bytes
        // already there, so it returns false.
        EXPECT_EQ (renameProgram (bank, 0, c.text), c.changed);
        EXPECT_EQ (nameBytes (bank.entries[0]), c.bytes);
    }

    auto bank = bankOf ({ "Old" });
    // Index 1 is one past the only program. Both bad indexes must be refused without touching the
    // bank.
    EXPECT_FALSE (renameProgram (bank, 1, "New"));
    EXPECT_FALSE (renameProgram (bank, -1, "New"));
    EXPECT_EQ (namesOf (bank), "Old");
}

TEST (BankEditing, CategoryOnlyWithinTheList)
{
    const struct Case
    {
        int index, category;
        bool changed;
        // The category of program 0 afterwards. It stays 0 when the category is outside 0 to 15 or
        // the index is outside the bank. Setting 0 over 0 also counts as no change.
        int stored;
    } cases[] {
        { 0, 5, true, 5 },
        { 0, 15, true, 15 },
        { 0, 0, false, 0 },
        { 0, 16, false, 0 },
        { 0, -1, false, 0 },
        { 1, 5, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " " + juce::String (c.category));
        auto bank = bankOf ({ "P" });
        EXPECT_EQ (setProgramCategory (bank, c.index, c.category), c.changed);
        EXPECT_EQ (programCategory (bank.entries[0]), c.stored);
    }
}

TEST (BankEditing, AppendFromFile)
{
    const auto one = storedMessage ("One", 1, 2);
    // The lone F0 stands right before the real message, so a search that starts at the first F0
    // and gives up there would miss the program. F7 and 42 follow it as trailing noise.
    std::vector<juce::uint8> withStrays { 0x00, 0xF0 };
    withStrays.insert (withStrays.end(), one.begin(), one.end());
    withStrays.insert (withStrays.end(), { 0xF7, 0x42 });
    // As long as a program message but without one inside, so length alone must not count as a
    // find.
    const std::vector<juce::uint8> zeros (programSysExSize, 0);
    const std::vector<juce::uint8> legacy (initProgramSysEx.begin(), initProgramSysEx.end());

    const struct Case
    {
        const char* what;
        // A reference, so the byte vectors above have to outlive the table.
        const std::vector<juce::uint8>& bytes;
        const char* fileName;
        bool bankHasPrograms;
        int found;
        const char* name;
        const char* programs;
    } cases[] {
        { "empty bank takes the file's name", withStrays, "Word.MM2-BANK.syx", false, 1, "Word", "One" },
        { "a bank with programs keeps its name", withStrays, "Word.MM2-BANK.syx", true, 1, "Mine", "Old,One" },
        { "no dot: the whole name", withStrays, "Plain", false, 1, "Plain", "One" },
        { "leading dot: no name", withStrays, ".syx", false, 1, "", "One" },
        { "firmware-2 message converted", legacy, "init.syx", false, 1, "init", "INIT" },
        { "no program: unchanged", zeros, "Zeros.syx", false, 0, "Mine", "" },
        { "no program, bank with programs", zeros, "Zeros.syx", true, 0, "Mine", "Old" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bank = c.bankHasPrograms ? bankOf ({ "Old" }, { 0 }) : Bank {};
        bank.name = "Mine";

        EXPECT_EQ (appendProgramsFromFile (bank, c.bytes.data(), c.bytes.size(), c.fileName), c.found);
        // The file's name is taken only if the bank was empty and a program was found. It is cut
        // at the first dot, not the last: "Word.MM2-BANK.syx" gives "Word", and ".syx" gives an
        // empty name.
        EXPECT_EQ (bank.name, c.name);

        juce::StringArray names;
        for (const auto& entry : bank.entries)
            names.add (programName (entry));
        EXPECT_EQ (names.joinIntoString (","), c.programs);
    }

    Bank bank;
    appendProgramsFromFile (bank, withStrays.data(), withStrays.size(), "x");
    ASSERT_EQ (bank.entries.size(), 1u);
    EXPECT_EQ (bank.entries[0].data, one); // taken as it is, part byte 1 included
    EXPECT_FALSE (bank.entries[0].selected);
    // A null pointer yields 0 even with a nonzero size, so the size must not be trusted on its
    // own.
    EXPECT_EQ (appendProgramsFromFile (bank, nullptr, 10, "x"), 0);
}

TEST (BankEditing, ReceivedProgramAndClear)
{
    auto bank = bankOf ({ "Kept" }, { 0 });
    bank.anchor = 0;
    Program program;
    program.name = "Got";

    appendProgram (bank, program);

    ASSERT_EQ (bank.entries.size(), 2u);
    // The stored bytes are those of toSysEx (-1), compared whole rather than by name.
    EXPECT_EQ (bank.entries[1].data, program.toSysEx (-1));
    // Appending selects nothing new and keeps the selection and anchor that were there.
    EXPECT_EQ (namesOf (bank), "Kept*,Got");
    EXPECT_EQ (bank.anchor, 0);

    clearBank (bank, 1);
    EXPECT_TRUE (bank.entries.empty());
    // The second argument counts from 0 and the name from 1, so 1 gives "Bank 2".
    EXPECT_EQ (bank.name, "Bank 2");
    EXPECT_EQ (bank.anchor, -1);
}

TEST (BankEditing, DragDescriptionNamesOneOfThreeBanks)
{
    const struct Case
    {
        const char* description;
        // The text must begin with "prog:", and the number after it is read leniently: blanks, a
        // plus sign and trailing letters pass, and no digits count as 0. Only 0 to 2 name a bank.
        // The 20-digit number must give -1 and not wrap round into that range.
        int bank;
    } cases[] {
        { "prog:0", 0 },
        { "prog:2", 2 },
        { "prog: 1", 1 },
        { "prog:+1", 1 },
        { "prog:1x", 1 },
        { "prog:", 0 },
        { "prog:3", -1 },
        { "prog:-1", -1 },
        { "prog:99999999999999999999", -1 },
        { "clip:osc:1", -1 },
        { "mod:3", -1 },
        { "", -1 },
        { "xprog:1", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        EXPECT_EQ (draggedBankIndex (c.description), c.bank);
    }
}

TEST (BankEditing, ProposedFilesAreLegalVisibleChildrenOfTheFolder)
{
    // Only paths are built and compared here; the test creates no folder or file.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("proposed");

    const struct Case
    {
        juce::String name;
        // Order matters in these results. Illegal characters go first and leading dots after them,
        // so "/.Pads" becomes "Pads", while the space in " .Pads" protects its dot. What is then
        // empty or a Windows device name gives way to the fallback, whatever its case, extension
        // or trailing space. COM10 and Console only begin like device names and stay. A null stem
        // means that only the length is checked.
        const char* stem;
    } cases[] {
        { "My Bank", "My Bank" },
        { "BASS#1", "BASS#1" },
        { " @home, ^;", " @home, ^;" },
        { "", "bank-2" },
        { "a/b\\c:d*e?f\"g<h>i|j", "abcdefghij" },
        { ".Pads. ", "Pads. " }, // never a hidden file; the extension follows, so the file name doesn't end in them
        { "..", "bank-2" },
        { "/.Pads", "Pads" },
        { " .Pads", " .Pads" },
        { "~Pads", "~Pads" },
        { "~/Pads", "~Pads" },
        { "~", "~" },
        { "??", "bank-2" },
        { "con", "bank-2" },
        { "LPT1", "bank-2" },
        { "NUL.txt", "bank-2" },
        { ".AUX", "bank-2" },
        { "com9 ", "bank-2" },
        { "COM0", "bank-2" },
        { "lpt0.x", "bank-2" },
        { juce::CharPointer_UTF8 ("COM\xc2\xb9"), "bank-2" },
        { juce::CharPointer_UTF8 ("lpt\xc2\xb2"), "bank-2" },
        { juce::CharPointer_UTF8 ("COM\xc2\xb3.txt"), "bank-2" },
        { "COM10", "COM10" },
        { "Console", "Console" },
        { juce::String ("tab\there"), "tabhere" },
        { juce::String::repeatedString ("x", 300), nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto stem = fileNameStem (c.name, "bank-2");

        if (c.stem != nullptr)
            EXPECT_EQ (stem, c.stem);
        else
            EXPECT_EQ (stem.length(), 100);

        const auto proposed = proposedFile (folder, c.name, "bank-2", ".syx");
        // Outside Windows, JUCE's getChildFile() takes text that starts with ~ as an absolute
        // path, so names such as "~Pads" could otherwise end up outside the folder.
        EXPECT_EQ (proposed.getParentDirectory().getFullPathName(), folder.getFullPathName());
        EXPECT_EQ (proposed.getFileName(), stem + ".syx");
    }
}
