/*
 * Drives the actions of the librarian's columns and rows through scripted dialogs, then checks
 * what they leave in the library, in files, in the status text and at the MIDI output. A dialog
 * stays open until the test answers it with choose or answer, so a test can change the bank or
 * close the page in between. Saving waits until the store has looked at its settings file, so
 * afterLook comes between the click and its dialog. The page learns of library edits from the
 * change message, which deliver hands over at once.
 */
#include "LibrarianRig.h"

#include "librarian/LibrarianTexts.h"

namespace
{
    // Joins the raw messages of the entries in bank order with nothing between them, which is the
    // form of a bank file. It builds the input for the load test and the expected output for the
    // save test.
    juce::MemoryBlock bytesOf (const std::vector<ProgramEntry>& entries)
    {
        juce::MemoryBlock block;

        for (auto& entry : entries)
            block.append (entry.data.data(), entry.data.size());

        return block;
    }
} // namespace

TEST_F (LibrarianTest, LoadAppendsAndNamesAnEmptyBank)
{
    addPrograms (0, { "Kick", "Snare" });
    auto fileBytes = bytesOf (library().banks[0].entries);
    fileBytes.append ("\xF7\x01", 2); // stray bytes after the messages

    const auto bankFile = folder.getChildFile ("Drums.MM2-BANK.syx");
    bankFile.replaceWithData (fileBytes.getData(), fileBytes.getSize());
    const auto zeros = folder.getChildFile ("zeros.syx");
    // As long as one program message but all zeros, so a load that went by size alone would take
    // it.
    zeros.replaceWithData (juce::MemoryBlock (programSysExSize, true).getData(), programSysExSize);

    column (1).loadBankOrProgram();
    // Comparing the whole joined log also proves that nothing else was opened: a second entry
    // would show up after a "|".
    EXPECT_EQ (dialogs.log.joinIntoString ("|"), "open: " + LibrarianTexts::loadTitle + ": *.syx");
    dialogs.choose (bankFile);
    deliver();
    // The name comes from the file name, without the whole ".MM2-BANK.syx" ending.
    EXPECT_EQ (library().banks[1].name, "Drums");
    EXPECT_EQ (namesIn (1), juce::StringArray ({ "Kick", "Snare" }));
    EXPECT_EQ (column (1).getRows().size(), 2u);

    // Into a bank with programs: appended, the name kept.
    column (1).loadBankOrProgram();
    dialogs.choose (bankFile);
    EXPECT_EQ (library().banks[1].name, "Drums");
    // Two programs plus the same two again: duplicates are kept.
    EXPECT_EQ (namesIn (1).size(), 4);

    // Not a file at all: nothing, not even a status.
    for (auto& nothing : { folder, folder.getChildFile ("missing.syx") })
    {
        column (2).loadBankOrProgram();
        dialogs.choose (nothing);
    }
    EXPECT_EQ (processor().getStatusText(), "");

    column (2).loadBankOrProgram();
    dialogs.choose (zeros);
    EXPECT_EQ (processor().getStatusText(), LibrarianTexts::notSysExFile);
    EXPECT_TRUE (library().banks[2].entries.empty());
    // The refused file leaves the default name too, which counts from one: index 2 is "Bank 3".
    EXPECT_EQ (library().banks[2].name, "Bank 3");
}

TEST_F (LibrarianTest, SaveWritesTheBytesOfTheClick)
{
    column (0).saveBank();
    // Gives a waiting save its chance to go on, so that the empty log means refused and not merely
    // still waiting.
    afterLook();
    EXPECT_TRUE (dialogs.log.isEmpty()) << "an empty bank opens no dialog";

    addPrograms (0, { "One", "Two" });
    library().banks[0].name = "Mine";
    // Taken before "Three" joins the bank behind the open dialog. The file must hold the two
    // programs of the click, not the three there at the answer.
    const auto expected = bytesOf (library().banks[0].entries);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    column (0).saveBank();
    afterLook();
    EXPECT_EQ (dialogs.proposedFile, documents.getChildFile ("Mine.MM2-BANK.syx"));
    addPrograms (0, { "Three" });
    const auto file = folder.getChildFile ("out.syx");
    dialogs.choose (file);

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_TRUE (written == expected);

    // Characters such as "/", ":" and "?" are dropped, and so are leading dots, while a trailing
    // space and "#" stay. A name with nothing left, like "?", falls back to the bank's number, as
    // the empty name does.
    const struct Case
    {
        const char* name;
        const char* proposed;
    } names[] {
        { "", "bank-1.MM2-BANK.syx" },
        { "a/b:c", "abc.MM2-BANK.syx" },
        { "BASS#1 ", "BASS#1 .MM2-BANK.syx" },
        { "?", "bank-1.MM2-BANK.syx" },
        { "~Pads", "~Pads.MM2-BANK.syx" },
        { "..Pads", "Pads.MM2-BANK.syx" },
    };

    for (const auto& c : names)
    {
        SCOPED_TRACE (c.name);
        library().banks[0].name = c.name;
        // No case answers its dialog. The choose after the loop does, which is why the failing
        // write there needs no further saveBank.
        column (0).saveBank();
        afterLook();
        EXPECT_EQ (dialogs.proposedFile.getFileName(), c.proposed);
        // The name must not lead out of the documents folder: outside Windows, JUCE takes a path
        // that starts with "~" as absolute.
        EXPECT_EQ (dialogs.proposedFile.getParentDirectory().getFullPathName(), documents.getFullPathName());
    }

    // A write that fails says so.
    dialogs.log.clear();
    // The parent folder doesn't exist, so the file can't be created.
    const auto unwritable = folder.getChildFile ("no such folder").getChildFile ("x.syx");
    dialogs.choose (unwritable);
    EXPECT_EQ (dialogs.log.joinIntoString ("|"), "notify (warning): " + LibrarianTexts::saveBankTitle + ": " + LibrarianTexts::writeFailed (unwritable));
}

TEST_F (LibrarianTest, ClearActsOnOkOnly)
{
    column (1).clearBank();
    EXPECT_TRUE (dialogs.log.isEmpty()) << "nothing to clear, nothing to ask";

    addPrograms (1, { "One" });
    library().banks[1].name = "Named";
    // Lit before the clear to show that clearing resets the programs and the name but leaves
    // Receive on this bank.
    library().setReceiveBank (1, &processor());

    column (1).clearBank();
    EXPECT_EQ (dialogs.log.joinIntoString ("|"), "confirm: " + LibrarianTexts::clearTitle + ": " + LibrarianTexts::clearQuestion);
    dialogs.answer (false);
    EXPECT_EQ (namesIn (1).size(), 1);

    column (1).clearBank();
    dialogs.answer (true);
    EXPECT_TRUE (library().banks[1].entries.empty());
    EXPECT_EQ (library().banks[1].name, "Bank 2");
    EXPECT_EQ (library().getReceiveBank(), 1);

    // The editor closed while the box was open: the answer reaches no column.
    addPrograms (1, { "One" });
    column (1).clearBank();
    // From here on page is null, so column() and row() can't be used in the rest of this test.
    page.reset();
    dialogs.answer (true);
    EXPECT_EQ (namesIn (1).size(), 1);
}

TEST_F (LibrarianTest, SendAsksFirstAndNeedsTheUsbPort)
{
    column (0).sendBank();
    EXPECT_EQ (dialogs.log.joinIntoString ("|"), "notify: " + LibrarianTexts::sendTitle + ": " + LibrarianTexts::sendEmpty);

    juce::StringArray names;
    for (int i = 0; i < 12; ++i)
        names.add ("P" + juce::String (i));
    addPrograms (0, names);

    dialogs.log.clear();
    column (0).sendBank();
    // Spelled out in full, so that the count put into the question, 12 here, is checked along with
    // the wording.
    EXPECT_EQ (dialogs.log.joinIntoString ("|"),
               "confirm: Send bank: On MM2, open \"U03 Store Pgms\", select the first preset to overwrite and briefly hold \"Yes\".\n"
               "Send all 12 presets of this bank?");
    dialogs.answer (false);
    EXPECT_TRUE (rig.devices->takeSent().empty());

    // The store's look taken in without the message loop, so that no bank tick adds to what went at once.
    column (0).sendBank();
    dialogs.answer (true);
    std::vector<juce::MidiMessage> sent;
    // The predicate overwrites sent at each call, so sent ends up with the first batch that isn't
    // empty.
    EXPECT_TRUE (takeNewsUntil (library(), [&]
                                {
                                    sent = rig.devices->takeSent();
                                    return ! sent.empty();
                                }));
    ASSERT_EQ (sent.size(), 1u) << "the first program at once, the rest on the bank timer";
    EXPECT_EQ (sent[0].getRawDataSize(), programSysExSize);

    // The bank still holds its 12 programs, so the warning can only come from the missing port.
    processor().setUsbPorts ({}, "none");
    dialogs.log.clear();
    column (0).sendBank();
    EXPECT_EQ (dialogs.log.joinIntoString ("|"), "notify (warning): " + LibrarianTexts::sendTitle + ": " + LibrarianTexts::sendNeedsUsb);
}

TEST_F (LibrarianTest, ReceiveNameAndSortControls)
{
    // Lit in another instance, Receive moves here with a press on another bank.
    auto other = std::make_unique<ProcessorRig>();
    library().setReceiveBank (0, &other->processor);
    column (1).toggleReceive();
    deliver();
    EXPECT_EQ (library().getReceiveBank(), 1);
    // The bank alone doesn't tell who lit it: the owner must have changed from the other processor
    // to this one.
    EXPECT_TRUE (library().isReceiveLitBy (&processor()));
    EXPECT_FALSE (column (0).getReceiveButton().getToggleState());
    EXPECT_TRUE (column (1).getReceiveButton().getToggleState());

    column (1).toggleReceive();
    deliver();
    EXPECT_EQ (library().getReceiveBank(), -1);
    EXPECT_FALSE (column (1).getReceiveButton().getToggleState());

    // It goes out on every page when the instance that lit it closes.
    library().setReceiveBank (2, &other->processor);
    deliver();
    EXPECT_TRUE (column (2).getReceiveButton().getToggleState());
    other.reset();
    deliver();
    EXPECT_EQ (library().getReceiveBank(), -1);
    EXPECT_FALSE (column (2).getReceiveButton().getToggleState());

    // With false the editor announces no text change, so it is renameBank that brings the name
    // into the library.
    column (2).getNameEditor().setText ("Leads", false);
    column (2).renameBank();
    EXPECT_EQ (library().banks[2].name, "Leads");

    // Plain text order would put "Pad 10" before "pad 9". The expected order ignores case and
    // compares the numbers by value: 1, 9, 10.
    addPrograms (2, { "Pad 10", "pad 9", "Pad 1" });
    column (2).getSortBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (namesIn (2), juce::StringArray ({ "Pad 1", "pad 9", "Pad 10" }));
    // The box returns to id 1 after a sort. A JUCE combo box reports only a change of id, so the
    // same sort can then be chosen again.
    EXPECT_EQ (column (2).getSortBox().getSelectedId(), 1);

    // The sort by name left the categories as 2, 1, 0, so this one has to reverse the rows to
    // pass.
    column (2).getSortBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (namesIn (2), juce::StringArray ({ "Pad 10", "pad 9", "Pad 1" })) << "categories 0, 1, 2 as added";
    EXPECT_EQ (column (2).getSortBox().getSelectedId(), 1);
}

TEST_F (LibrarianTest, RowActions)
{
    addPrograms (0, { "Bass", "Lead" });

    // The same program is written in the format of the processor's firmware: 176 bytes for 2 and
    // 216 for 3, told apart by byte 7 while byte 6 stays the same.
    const struct Case
    {
        int firmware;
        size_t size;
        juce::uint8 layout;
    } files[] { { 2, 176, 0x10 }, { 3, 216, 0x30 } };

    for (const auto& c : files)
    {
        SCOPED_TRACE (c.firmware);
        processor().firmwareVersion = c.firmware;
        row (0, 1).saveProgramFile();
        afterLook();
        EXPECT_EQ (dialogs.proposedFile.getFileName(), "Lead.MM2-PGM.syx");
        const auto file = folder.getChildFile ("fw" + juce::String (c.firmware) + ".syx");
        dialogs.choose (file);

        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written));
        // An assert, since the two reads below need at least eight bytes.
        ASSERT_EQ (written.getSize(), c.size);
        EXPECT_EQ (written[6], 3);
        EXPECT_EQ ((juce::uint8) written[7], c.layout);
    }

    // "A" loads the program into part A; the page's part stays B.
    processor().currentPart = 1;
    column (0).sendToPart (1, 0);
    afterLook();
    EXPECT_EQ (processor().getPartName (0), "Lead");
    EXPECT_EQ (processor().currentPart.load(), 1);

    // The box's ids are one above the categories, so id 5 stores category 4. JUCE keeps id 0 for
    // "nothing selected".
    row (0, 0).getCategoryBox().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (programCategory (library().banks[0].entries[0]), 4);

    // A row whose program has gone while the user works in it (a name typed) touches nothing.
    auto& gone = row (0, 1);
    gone.getNameEditor().setText ("Ghost", false);
    // The button stays down until release(), and the column keeps its rows meanwhile, so the row
    // of the removed program is still there. The press also selects "Bass", hence the "*" in the
    // names below.
    pressRow (row (0, 0));
    edit (library(), [] (LibraryContent& l)
          {
              l.banks[0].entries.pop_back();
          });
    deliver();
    // Stops the test if the row went with its program, since the calls below would then use a
    // dangling reference.
    ASSERT_EQ (column (0).findRow (1), &gone);

    dialogs.log.clear();
    gone.saveProgramFile();
    gone.getCategoryBox().setSelectedId (9, juce::sendNotificationSync);
    gone.renameProgram();
    // Index 1 is past the end now that one program is left, so part B must load nothing.
    column (0).sendToPart (1, 1);
    release();

    EXPECT_TRUE (dialogs.log.isEmpty());
    EXPECT_EQ (namesIn (0), juce::StringArray ({ "Bass*" }));
    EXPECT_NE (processor().getPartName (1), "Ghost");

    // The typed name gave way, so the row goes with its program.
    waitForRows (0, { 0 });
    // waitForRows reports no failure of its own, so this is the actual check.
    EXPECT_EQ (shownIndexes (0), std::vector<int> ({ 0 }));
}
