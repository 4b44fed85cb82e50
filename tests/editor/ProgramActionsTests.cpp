/*
 * Drives the program controls of an editor (load, save, init, fetch, send, random and the name
 * field) and checks what reaches the processor, the disk, the dialogs' log and the outgoing MIDI.
 * Load, save and init take two steps: the click opens a dialog, and the test answers it later
 * through the fake dialogs, so state can be changed or checked in between. Parts count from 0, so
 * part 1 is the one shown as B. Files go into a scratch folder that the fixture removes at the
 * end.
 */
#include "EditorRig.h"
#include "EditorTexts.h"
#include "FakeDialogs.h"
#include "ScratchFolder.h"
#include "StatusTexts.h"

#include <gtest/gtest.h>

namespace
{
    /** A program message named name in either layout, with part byte partByte. */
    std::vector<juce::uint8> programBytes (const juce::String& name, int firmware, int partByte)
    {
        Program program;
        program.name = name;
        auto bytes = program.toSysExFor (firmware, -1);
        // Overwrites the part byte that toSysExFor wrote for "no part", so a test can mark the
        // message for a part of its choice; 2 marks part B and 3 no part.
        bytes[6] = (juce::uint8) partByte;
        return bytes;
    }

    juce::File writeFile (const juce::File& folder, const juce::String& name, const std::vector<juce::uint8>& bytes)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    struct ProgramActions : ::testing::Test
    {
        ~ProgramActions() override { folder.deleteRecursively(); }

        int cutoff (int part) const { return rig.processor.getParam (part, findParam ("cut")); }

        EditorRig rig;
        FakeDialogs dialogs;
        juce::File folder = makeScratchFolder ("sorvane-program-actions");
    };
} // namespace

TEST_F (ProgramActions, LoadTakesExactlyOneProgramMessageIntoTheCurrentPart)
{
    auto twoMessages = programBytes ("TWO", 2, 3);
    const auto second = programBytes ("TWO", 2, 3);
    twoMessages.insert (twoMessages.end(), second.begin(), second.end());
    auto tooLong = programBytes ("LONG", 3, 3);
    // The extra byte goes in before the last one, so the message still ends as it should and only
    // its length, 217 instead of 216, is wrong.
    tooLong.insert (tooLong.end() - 1, 0x00);
    auto tooShort = programBytes ("SHORT", 2, 3);
    // Takes out the byte before the last, for the same reason: 176 bytes become 175 with both ends
    // intact.
    tooShort.erase (tooShort.end() - 2);

    struct Case
    {
        const char* what;
        juce::File file;
        const char* loadedName; // nullptr: refused
    };

    const Case cases[] {
        { "216 bytes marked for part B", writeFile (folder, "b.syx", programBytes ("FROMB", 3, 2)), "FROMB" },
        { "176 bytes", writeFile (folder, "old.syx", programBytes ("OLDFW", 2, 3)), "OLDFW" },
        { "175 bytes", writeFile (folder, "short.syx", tooShort), nullptr },
        { "217 bytes", writeFile (folder, "long.syx", tooLong), nullptr },
        { "two messages", writeFile (folder, "bank.syx", twoMessages), nullptr },
        { "a folder", folder, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from "INIT" in part A, so a refused file must leave that name standing,
        // and a name left by the case before can't pass for a load.
        rig.processor.loadProgram (0, Program(), false);
        // A marker in the part that isn't selected: the file marked for part B must load into part
        // A and leave this name alone.
        rig.processor.setPartName (1, "PARTB");
        rig.editor->selectPart (0);
        dialogs.log.clear();

        rig.editor->onLoadClicked();
        ASSERT_EQ (dialogs.log, juce::StringArray ({ "open: " + EditorTexts::loadTitle + ": *.syx" }));
        dialogs.choose (c.file);

        EXPECT_EQ (rig.processor.getPartName (1), "PARTB");

        if (c.loadedName != nullptr)
        {
            EXPECT_EQ (rig.processor.getPartName (0), c.loadedName);
            // The only entry is the opening of the dialog, so a successful load shows no box.
            EXPECT_EQ (dialogs.log.size(), 1);
        }
        else
        {
            EXPECT_EQ (rig.processor.getPartName (0), "INIT");
            // Entry 0 is the opening of the dialog. If no box was shown, StringArray returns an
            // empty string for index 1 and the comparison fails without reading out of bounds.
            EXPECT_EQ (dialogs.log[1], "notify (warning): " + EditorTexts::loadBoxTitle + ": " + EditorTexts::notAProgram);
        }
    }

    // A path that names nothing (the dialog's own text field allows one) shows no box.
    rig.editor->onLoadClicked();
    // Drops the entry that the click has just logged; whatever is in the log afterwards comes from
    // the answer.
    dialogs.log.clear();
    dialogs.choose (folder.getChildFile ("missing.syx"));
    EXPECT_TRUE (dialogs.log.isEmpty());
}

TEST_F (ProgramActions, SaveWritesTheProgramAsItWasWhenPressedInTheFirmwaresLayout)
{
    struct Case
    {
        int firmware;
        size_t size;
        juce::uint8 layoutByte;
    };

    // The firmware decides both size and layout byte: 3 gives 216 bytes with 0x30 at byte 7, 2
    // gives 176 with 0x10. Byte 6 is 3 in both, although part B is selected, because a saved file
    // names no part.
    for (auto c : { Case { 3, 216, 0x30 }, Case { 2, 176, 0x10 } })
    {
        SCOPED_TRACE (c.firmware);
        rig.processor.firmwareVersion = c.firmware;
        rig.editor->selectPart (1);
        rig.processor.setParam (1, findParam ("cut"), 100);
        rig.processor.setPartName (1, "SAVED");

        rig.editor->onSaveClicked();
        EXPECT_EQ (dialogs.proposedFile.getFileName(), "SAVED.MM2-PGM.syx");

        // Automation that arrives while the dialog is open is not in the file.
        rig.processor.setParam (1, findParam ("cut"), 20);
        // One file per firmware, so the second pass can't read back what the first one wrote.
        const auto file = folder.getChildFile ("saved" + juce::String (c.firmware) + ".syx");
        dialogs.choose (file);

        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written));
        ASSERT_EQ (written.getSize(), c.size);
        EXPECT_EQ (written[6], 3) << "no part";
        EXPECT_EQ ((juce::uint8) written[7], c.layoutByte);

        Program read;
        ASSERT_TRUE (read.fromSysEx (static_cast<const juce::uint8*> (written.getData()), (int) written.getSize()));
        EXPECT_EQ (read.name, "SAVED");
        EXPECT_EQ (read.valueAt (findParam ("cut")), 100);
    }
}

TEST_F (ProgramActions, SaveProposesALegalNameInTheDocumentsFolderAndReportsAFailedWrite)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    // The proposal keeps spaces and signs such as # and @, but loses slashes, control characters
    // and leading dots: "/etc/x" becomes "etcx". When nothing is left, as with "../..", or the
    // name is a reserved Windows device name such as "AUX", it falls back to "program".
    const std::pair<const char*, const char*> cases[] {
        { "", "program.MM2-PGM.syx" },
        { "PAD  ", "PAD  .MM2-PGM.syx" },
        { "../..", "program.MM2-PGM.syx" },
        { "/etc/x", "etcx.MM2-PGM.syx" },
        { "BASS#1", "BASS#1.MM2-PGM.syx" },
        { " @,;^", " @,;^.MM2-PGM.syx" },
        { "TAB\tX", "TABX.MM2-PGM.syx" },
        { "AUX", "program.MM2-PGM.syx" },
        { "~PAD", "~PAD.MM2-PGM.syx" },
        { ".PAD", "PAD.MM2-PGM.syx" },
    };

    for (auto& [name, proposed] : cases)
    {
        SCOPED_TRACE (name);
        rig.processor.setPartName (0, name);
        rig.editor->onSaveClicked();
        EXPECT_EQ (dialogs.proposedFile.getFileName(), proposed);
        EXPECT_EQ (dialogs.proposedFile.getParentDirectory().getFullPathName(), documents.getFullPathName());
    }

    // A folder where a file should be: the write fails, and the user hears of it.
    const auto blocker = writeFile (folder, "not-a-folder", { 1 });
    dialogs.log.clear();
    // No new save is pressed here: this answers a dialog that the loop opened and left unanswered.
    dialogs.choose (blocker.getChildFile ("program.syx"));
    EXPECT_EQ (dialogs.log, juce::StringArray ({ "notify (warning): " + EditorTexts::saveBoxTitle + ": " + EditorTexts::saveFailed }));
}

TEST_F (ProgramActions, InitLoadsTheInitProgramOnlyOnOk)
{
    rig.editor->selectPart (1);
    rig.processor.setParam (1, findParam ("cut"), 7);
    rig.processor.setPartName (1, "KEEP");

    rig.editor->onInitClicked();
    EXPECT_EQ (dialogs.log, juce::StringArray ({ "confirm: " + EditorTexts::initBoxTitle + ": " + EditorTexts::initQuestion }));
    dialogs.answer (false);
    EXPECT_EQ (rig.processor.getPartName (1), "KEEP");
    EXPECT_EQ (cutoff (1), 7);

    rig.editor->onInitClicked();
    dialogs.answer (true);
    EXPECT_EQ (rig.processor.getPartName (1), "INIT");
    EXPECT_EQ (cutoff (1), Program().valueAt (findParam ("cut")));
    // A part that never had a program loaded is called "Init", while Program() is called "INIT";
    // the difference in case is what shows that part A wasn't loaded.
    EXPECT_NE (rig.processor.getPartName (0), "INIT") << "part A untouched";
}

TEST_F (ProgramActions, AnAnswerThatComesAfterTheWindowClosedIsDropped)
{
    rig.processor.setPartName (0, "KEEP");
    rig.editor->onInitClicked();
    rig.editor->onLoadClicked();
    // Destroys the editor with a confirmation and a file dialog still open. The processor lives on
    // in the rig, so an answer that still took effect would show there as the name "INIT" or
    // "LATE".
    rig.editor.reset();

    dialogs.answer (true);
    dialogs.choose (writeFile (folder, "late.syx", programBytes ("LATE", 3, 3)));
    EXPECT_EQ (rig.processor.getPartName (0), "KEEP");
}

TEST_F (ProgramActions, SendAndFetchShowTheProcessorsStatusAtOnce)
{
    rig.editor->selectPart (1);
    rig.editor->onFetchClicked();
    EXPECT_EQ (rig.processor.pendingFetchPart.load(), 1);
    EXPECT_TRUE (rig.statusLabel().getText().endsWith (StatusTexts::fetchRequestSent));

    // The click only notes the part to fetch; the request itself leaves with the next processed
    // block.
    const auto sent = rig.runBlock();
    ASSERT_EQ (sent.size(), 1u);
    const juce::uint8 request[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x42, 0xf7 };
    EXPECT_EQ (std::vector<juce::uint8> (sent[0].getRawData(), sent[0].getRawData() + sent[0].getRawDataSize()),
               std::vector<juce::uint8> (std::begin (request), std::end (request)));

    rig.editor->onSendClicked();
    EXPECT_TRUE (rig.statusLabel().getText().endsWith (StatusTexts::programSentTo ("B")));
}

TEST_F (ProgramActions, RandomStrengthsMoveThePartFurtherAsTheyGrow)
{
    // How far the part moved from INIT, summed over its parameters as shares of their ranges.
    auto distanceAfter = [this] (int itemId)
    {
        double distance = 0;

        // Random results vary from run to run, so eight runs are summed to keep the order of the
        // strengths from hanging on a single draw.
        for (int run = 0; run < 8; ++run)
        {
            // Back to INIT before every run, so that the distances don't build on each other.
            rig.processor.loadProgram (0, Program(), false);
            rig.editor->onRandomChosen (itemId);

            for (int index = 0; index < numParams; ++index)
            {
                const auto& def = paramDefs()[(size_t) index];
                // Dividing by the range makes parameters comparable: a move of 64 in a range of 0
                // to 127 adds about 0.5. The lower limit of 1 avoids dividing by zero for a
                // parameter with a single value.
                distance += std::abs (rig.processor.getParam (0, index) - Program().valueAt (index)) / (double) juce::jmax (1, def.rangeMax() - def.rangeMin());
            }
        }

        return distance;
    };

    EXPECT_EQ (distanceAfter (0), 0.0) << "a dismissed menu";
    // The strongest setting runs last, so the name checked below is the one its final run left.
    const auto small = distanceAfter (1), bigger = distanceAfter (2), fresh = distanceAfter (3);
    EXPECT_LT (0.0, small);
    EXPECT_LT (small, bigger);
    EXPECT_LT (bigger, fresh);
    EXPECT_TRUE (rig.processor.getPartName (0).startsWith ("Rnd "));
    EXPECT_EQ (rig.processor.getPartName (1), "Init");
}

TEST_F (ProgramActions, TheNameFieldCommitsOnlyANameTheUserEdited)
{
    rig.editor->selectPart (1);
    rig.processor.markPartSent (1);
    rig.runBlock();
    // Counts the messages numbered 1 to 8, which carry the name's characters. Every call processes
    // a block and so uses up what was waiting: a second call counts only what was added since.
    auto nameNrpns = [this]
    {
        int count = 0;

        for (auto& n : readNrpn (rig.runBlock()))
            count += (n.number >= 1 && n.number <= 8) ? 1 : 0;

        return count;
    };

    // Return on an unchanged name sends nothing.
    EXPECT_EQ (rig.nameEditor().getText(), "Init");
    rig.nameEditor().onReturnKey();
    EXPECT_EQ (nameNrpns(), 0);

    // A program arrived while the field held the old text: leaving the field keeps the new name.
    rig.processor.loadProgram (1, Program(), true);
    rig.nameEditor().onFocusLost();
    EXPECT_EQ (rig.processor.getPartName (1), "INIT");
    EXPECT_EQ (rig.nameEditor().getText(), "INIT");
    // Lets the loaded program's own output go out first; otherwise its messages could be counted
    // with those of the rename below.
    rig.poll (20);
    rig.runBlock();

    // One changed character sends the whole name once.
    rig.nameEditor().setText ("INIX", true);
    // The poll comes between typing and Return on purpose: if it refreshed the field from the
    // part, "INIX" would be lost before it was committed.
    rig.poll (20);
    rig.nameEditor().onReturnKey();
    EXPECT_EQ (rig.processor.getPartName (1), "INIX");
    // All eight positions are sent although the name has four characters and only one changed; the
    // next count of 0 shows that they aren't repeated.
    EXPECT_EQ (nameNrpns(), 8);
    EXPECT_EQ (nameNrpns(), 0);
}
