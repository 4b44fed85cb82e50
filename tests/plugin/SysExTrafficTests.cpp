/*
 * Follows programs as SysEx dumps between the plug-in and the synth, in both directions. Outgoing
 * messages are picked up from the rig's USB devices or from the MIDI a processed block returns.
 * Incoming dumps enter through a block, and the tests then check which part or library bank took
 * them, depending on a pending fetch, an open editor, the librarian page and the receiving bank.
 * The library is shared between instances, so tests that add entries to a bank take them out
 * again. The last tests cover loading, naming and randomizing a part, where NRPN goes out in
 * limited portions per block.
 */
#include "LibraryEdit.h"
#include "MessagePump.h"
#include "ProcessorRig.h"
#include "StatusTexts.h"

namespace
{
    const juce::Array<juce::MidiDeviceInfo> synthPort { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2") };

    struct Editorless : public juce::AudioProcessorEditor
    {
        using juce::AudioProcessorEditor::AudioProcessorEditor;
    };

    /** A processor whose editor is a bare component, for the paths that ask whether an editor is open. */
    struct RigWithEditor : public ProcessorRig
    {
        RigWithEditor() { editor.reset (processor.createEditorIfNeeded()); }

        // As a member of the derived struct the editor is destroyed before the processor in the
        // base, the order JUCE needs.
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    // Builds a dump in which the name and "cut" are chosen and the rest stays at Program's
    // defaults, so a test can recognise it by either. The legacy form is the older generation's
    // dump, which the firmware test tells by its size.
    std::vector<juce::uint8> dumpOf (const juce::String& name, int cutoff, bool legacy = false)
    {
        Program program;
        program.name = name;
        program.values[(size_t) findParam ("cut")] = cutoff;

        if (legacy)
            return program.toLegacySysEx (0);

        auto bytes = program.toSysEx (0);
        return { bytes.begin(), bytes.end() };
    }

    /** Sends a dump into the plug-in's MIDI input as a host does, and lets the message thread apply it. */
    void receiveThroughHost (ProcessorRig& rig, std::vector<juce::uint8> dump, bool hostFraming = false)
    {
        // Puts a second f0 before the dump's own. The receiving side has to drop it: the bank test
        // still expects 216 stored bytes. The dump is a copy, so the caller's bytes stay as they
        // were.
        if (hostFraming)
            dump.insert (dump.begin(), 0xf0);

        juce::MidiBuffer in;
        in.addEvent (dump.data(), (int) dump.size(), 0);
        rig.receiveBlock (in);
    }

    // Keeps the whole message with its f0 and f7 and leaves out everything that isn't SysEx, so
    // results can be compared byte for byte.
    std::vector<std::vector<juce::uint8>> sysExIn (const std::vector<juce::MidiMessage>& messages)
    {
        std::vector<std::vector<juce::uint8>> result;
        for (auto& m : messages)
            if (m.isSysEx())
                result.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
        return result;
    }
} // namespace

TEST (SysExTraffic, SendGoesToTheUsbOutputOrWaitsForTheHost)
{
    const juce::uint8 message[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x41, 0xf7 };

    // Route 0 hands the message to the host and route 1 doesn't. With no USB output open, route 1
    // therefore leaves no way out, and both sendSysEx and canSendSysEx must say so.
    struct Case
    {
        bool usb;
        int route;
        bool sent;
        size_t viaUsb;
        size_t viaHost;
    };

    const Case cases[] = {
        { true, 1, true, 1, 0 },
        { true, 0, true, 1, 0 }, // an open USB output wins even on the host route
        { false, 0, true, 0, 1 },
        { false, 1, false, 0, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("usb ") + (c.usb ? "open" : "closed") + ", route " + juce::String (c.route));
        ProcessorRig rig (c.usb ? synthPort : juce::Array<juce::MidiDeviceInfo>());
        rig.processor.midiRoute = c.route;

        EXPECT_EQ (rig.processor.sendSysEx (message, (int) sizeof (message)), c.sent);
        EXPECT_EQ (rig.processor.canSendSysEx(), c.sent);
        EXPECT_EQ (rig.devices->takeSent().size(), c.viaUsb);
        // A message for the host only waits in a queue until a block is processed, so this
        // runBlock is what brings it out.
        EXPECT_EQ (sysExIn (rig.runBlock()).size(), c.viaHost);
    }
}

TEST (SysExTraffic, FetchAsksForThePartAndTheAnswerLandsThere)
{
    ProcessorRig rig;
    auto& p = rig.processor;

    p.requestProgram (1);
    EXPECT_EQ (p.getStatusText(), StatusTexts::fetchRequestSent);
    // The request's byte 6 is 0x42 for part index 1.
    EXPECT_EQ (sysExIn (rig.runBlock()), (std::vector<std::vector<juce::uint8>> { { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x42, 0xf7 } }));

    // The pending fetch decides where the answer lands. The same kind of dump goes to part A in
    // the next test, where part 0 was asked for.
    receiveThroughHost (rig, dumpOf ("Fetched", 77), true);
    EXPECT_EQ (p.getParam (1, findParam ("cut")), 77);
    EXPECT_EQ (p.getPartName (1), "Fetched");
    EXPECT_EQ (p.getStatusText(), StatusTexts::receivedInPart ("B"));
    // -1 means that no fetch is pending. The answer uses the request up, so the next dump can't
    // land in part B by the same claim.
    EXPECT_EQ (p.pendingFetchPart.load(), -1);
    EXPECT_TRUE (rig.runBlock().empty()) << "a program from the synth is not echoed back";

    receiveThroughHost (rig, dumpOf ("Unasked", 10));
    EXPECT_EQ (p.getPartName (0), "Init") << "with no fetch pending and no editor open a dump is dropped";
    EXPECT_EQ (p.getParam (0, findParam ("cut")), 255);
}

TEST (SysExTraffic, FailedFetchStillWaitsForTheSynth)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    // With no USB output and route 1 the request can't leave.
    p.midiRoute = 1;

    p.requestProgram (0);
    EXPECT_EQ (p.getStatusText(), StatusTexts::noPortForSysEx);
    // The failed request still marks part 0 as waiting, and that lets the later dump in although
    // no editor is open.
    EXPECT_EQ (p.pendingFetchPart.load(), 0);

    p.midiRoute = 0;
    receiveThroughHost (rig, dumpOf ("Later", 40));
    EXPECT_EQ (p.getParam (0, findParam ("cut")), 40);
}

TEST (SysExTraffic, SecondDumpOfAnUpdateGoesToTheCurrentPartOnlyWithAnEditor)
{
    for (bool withEditor : { false, true })
    {
        SCOPED_TRACE (withEditor ? "editor open" : "no editor");
        std::unique_ptr<ProcessorRig> rig (withEditor ? new RigWithEditor() : new ProcessorRig());
        auto& p = rig->processor;
        // The current part differs from the fetched one, so the names show which rule placed each
        // dump.
        p.currentPart = 1;
        p.pendingFetchPart = 0;

        juce::MidiBuffer in;
        auto first = dumpOf ("First", 11);
        auto second = dumpOf ("Second", 22);
        // Both dumps arrive in one block, at samples 0 and 1. The first uses up the pending fetch,
        // so the second has only the current part to go to.
        in.addEvent (first.data(), (int) first.size(), 0);
        in.addEvent (second.data(), (int) second.size(), 1);
        rig->receiveBlock (in);

        EXPECT_EQ (p.getPartName (0), "First");
        EXPECT_EQ (p.getPartName (1), withEditor ? "Second" : "Init");
    }
}

TEST (SysExTraffic, DumpSizeSetsTheFirmwareGeneration)
{
    RigWithEditor rig;
    auto& p = rig.processor;

    int changeMessages = 0;
    struct Counter : juce::ChangeListener
    {
        explicit Counter (int& c) : count (c) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter (changeMessages);
    p.changes.addChangeListener (&counter);

    // No fetch is pending here, so the dump is taken only because the rig has an editor open. It
    // lands in the current part, A.
    receiveThroughHost (rig, dumpOf ("Old", 100, true));
    EXPECT_EQ (p.firmwareVersion.load(), 2);
    EXPECT_EQ (p.getParam (0, findParam ("cut")), 100);

    p.setFirmwareVersion (2);
    EXPECT_EQ (p.getStatusText(), StatusTexts::receivedInPart ("A")) << "the same generation says nothing";

    // 7 is above the newest generation and is held to 3. That is a change from 2, so this time the
    // status line reports it.
    p.setFirmwareVersion (7);
    EXPECT_EQ (p.firmwareVersion.load(), 3);
    EXPECT_EQ (p.getStatusText(), StatusTexts::firmware (3));

    receiveThroughHost (rig, dumpOf ("New", 120));
    EXPECT_EQ (p.firmwareVersion.load(), 3);
    // JUCE can merge change messages that are still waiting into one callback, so only a lower
    // bound is checked.
    EXPECT_GE (changeMessages, 2);
    // The counter is declared after the rig and so destroyed before it. It has to be unregistered
    // while both exist, or the broadcaster would keep a dangling pointer.
    p.changes.removeChangeListener (&counter);
}

TEST (SysExTraffic, ReceivingBankTakesTheDumpWhileTheLibrarianIsShown)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    auto& bank = p.library->banks[1];
    const auto before = bank.entries.size();

    p.library->setReceiveBank (1, &p);
    p.setLibrarianShown (true);
    // A pending fetch would normally claim the dump for part A. With the librarian shown the bank
    // wins, and the fetch is cleared all the same.
    p.pendingFetchPart = 0;

    receiveThroughHost (rig, dumpOf ("Banked", 60, true));

    ASSERT_EQ (bank.entries.size(), before + 1);
    auto& entry = bank.entries.back();
    EXPECT_EQ (entry.data[6], 3) << "stored with no part";
    EXPECT_EQ (entry.data.size(), 216u);
    EXPECT_EQ (p.getStatusText(), StatusTexts::receivedInto (bank.name));
    EXPECT_EQ (p.pendingFetchPart.load(), -1);
    EXPECT_EQ (p.getPartName (0), "Init");

    // Cuts the bank back to its earlier length, since other tests use the same library.
    edit (*p.library, [before] (LibraryContent& l)
          {
              l.banks[1].entries.resize (before);
          });
    p.library->setReceiveBank (-1, &p);
}

TEST (SysExTraffic, ReceivedProgramLandsOnceHoweverManyInstancesGetIt)
{
    struct Case
    {
        const char* what;
        bool otherShowsLibrarian;
        int otherFetched; // the part the other instance asked for, or -1
        int otherLoads; // the part of the other that takes the program, or -1
    };

    const Case cases[] = {
        { "librarian shown in both", true, -1, -1 },
        { "the other shows its editor page", false, -1, -1 },
        { "the other fetched part B from its librarian page", true, 1, -1 },
        { "the other fetched part B from its editor page", false, 1, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto owner = std::make_unique<RigWithEditor>();
        auto other = std::make_unique<RigWithEditor>();
        // The library is still used after both instances are destroyed, so the test holds its own
        // handle to it.
        const auto library = owner->processor.library;
        const auto before = library->banks[1].entries.size();

        owner->processor.setLibrarianShown (true);
        other->processor.setLibrarianShown (c.otherShowsLibrarian);
        // Receive belongs to the instance passed here, and closing that one ends it further down.
        library->setReceiveBank (1, &owner->processor);

        if (c.otherFetched >= 0)
            other->processor.requestProgram (c.otherFetched);

        // The host routes the synth's output to both tracks.
        const auto dump = dumpOf ("Once", 33 + (int) (&c - cases)); // a program of its own: the store keeps what it was handed for a while
        // The other instance gets the dump first, so the program must reach the bank once even
        // when the owner of Receive isn't the first to see it.
        receiveThroughHost (*other, dump);
        receiveThroughHost (*owner, dump);

        ASSERT_EQ (library->banks[1].entries.size(), before + 1);
        const auto& added = library->banks[1].entries.back().data;
        EXPECT_EQ (programNameFromSysEx (added.data(), (int) added.size()), "Once");
        EXPECT_EQ (owner->processor.getPartName (0), "Init");
        EXPECT_EQ (owner->processor.getStatusText(), StatusTexts::receivedInto (library->banks[1].name));

        // An open editor alone would take an unasked dump into the current part, as an earlier
        // test shows. While a bank is receiving, only a fetch made from the editor page still
        // loads the part: the fourth case, where B becomes "Once".
        for (int part : { 0, 1 })
            EXPECT_EQ (other->processor.getPartName (part), juce::String (part == c.otherLoads ? "Once" : "Init")) << "part " << part;

        // An instance that didn't load the program still reports the bank, even when its librarian
        // page isn't shown.
        EXPECT_EQ (other->processor.getStatusText(),
                   c.otherLoads >= 0 ? StatusTexts::receivedInPart ("B") : StatusTexts::receivedInto (library->banks[1].name));
        EXPECT_EQ (other->processor.pendingFetchPart.load(), -1);

        other.reset();
        EXPECT_EQ (library->getReceiveBank(), 1) << "another instance closing leaves Receive alone";
        owner.reset();
        EXPECT_EQ (library->getReceiveBank(), -1);

        edit (*library, [before] (LibraryContent& l)
              {
                  l.banks[1].entries.resize (before);
              });
    }
}

TEST (SysExTraffic, BankGoesOutOneProgramPerTick)
{
    ProcessorRig rig (synthPort);
    auto& p = rig.processor;
    auto& bank = p.library->banks[2];
    // A copy of the bank's entries, put back at the end because the library is shared.
    const auto saved = bank.entries;

    // The bank goes out as the settings file holds it, once the store has looked: a look asked after it comes
    // after that one.
    bank.entries.clear();
    p.sendBank (2);
    EXPECT_TRUE (lookAgain (*p.library));
    EXPECT_TRUE (rig.devices->takeSent().empty());
    EXPECT_EQ (p.getStatusText(), "") << "an empty bank sends nothing and says nothing";

    for (auto* name : { "One", "Two" })
    {
        ProgramEntry entry;
        Program program;
        program.name = name;
        entry.data = program.toSysEx (0);
        bank.entries.push_back (entry);
    }

    // At generation 2 the entries go out in the 176-byte form, although toSysEx built them in the
    // newer one.
    p.setFirmwareVersion (2);

    // The look taken in without the message loop, so that no bank tick adds to what went at once.
    p.sendBank (2);
    std::vector<juce::MidiMessage> first;
    EXPECT_TRUE (takeNewsUntil (*p.library, [&]
                                {
                                    first = rig.devices->takeSent();
                                    return ! first.empty();
                                }));

    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0].getRawDataSize(), 176);
    // A program from a bank goes out with 3 in byte 6, where a part's program has 1 or 2.
    EXPECT_EQ (first[0].getRawData()[6], 3);
    EXPECT_EQ (p.getStatusText(), StatusTexts::sending (1));

    std::vector<juce::MidiMessage> second;
    // The second program needs the bank's tick, so here the message loop has to run.
    pumpMessagesUntil ([&]
                       {
                           second = rig.devices->takeSent();
                           return ! second.empty();
                       });
    ASSERT_EQ (second.size(), 1u);
    EXPECT_EQ (second[0].getRawData()[6], 3);
    EXPECT_EQ (p.getStatusText(), StatusTexts::bankSent);

    // The port vanishing mid-bank: nothing claims the bank was sent.
    p.midiRoute = 1;
    p.sendBank (2);
    // Route 1 already rules out the host, so closing the USB ports leaves the bank no way out.
    p.setUsbPorts ("none", "none");
    EXPECT_TRUE (lookAgain (*p.library));
    // Gives any further ticks time to run, so a late "sent" message would show up in the check
    // below.
    pumpMessages (700);
    EXPECT_EQ (p.getStatusText(), StatusTexts::noPortForSysEx);

    bank.entries = saved;
}

TEST (ProgramOperations, LoadedProgramsReachTheSynthTheRightWay)
{
    Program program;
    program.name = "Loaded";
    // Thirty changed values are meant to overfill one block's limit of 24, so the load has to
    // spread over several blocks.
    for (int i = 0; i < 30; ++i)
        program.values[(size_t) (findParam ("vde") + i)] = 1;
    // Far above the range of "cut", to show that loading clamps it to 255.
    program.values[(size_t) findParam ("cut")] = 999;

    {
        ProcessorRig rig;
        rig.processor.loadProgram (0, program, true);
        EXPECT_TRUE (rig.runBlock().empty()) << "from the synth: nothing goes back";
        EXPECT_EQ (rig.processor.getParam (0, findParam ("cut")), 255) << "out-of-range values are clamped";
    }
    {
        ProcessorRig rig;
        size_t differing = 0;
        for (int i = 0; i < numParams; ++i)
        {
            auto& def = paramDefs()[(size_t) i];
            // Counts the values a load should send: those with a place in the dump whose clamped
            // value differs from the part's present one. "cut" doesn't count, since 999 clamps to
            // the 255 it already has. This has to run before loadProgram, which overwrites the
            // values compared against.
            differing += (def.sysexOffset >= 0 && def.clamp (program.valueAt (i)) != rig.processor.getParam (0, i)) ? 1 : 0;
        }
        ASSERT_GT (differing, 24u);

        rig.processor.loadProgram (0, program, false);
        auto first = readNrpn (rig.runBlock());
        // "Loaded" has six letters, but a name always takes eight messages, one for each character
        // position. They come on top of the 24 values.
        ASSERT_EQ (first.size(), 8u + 24u) << "the name, then 24 values";
        EXPECT_EQ (first[0].number, 1);
        EXPECT_EQ (first[0].value, 'L');

        size_t rest = 0;
        // Later blocks carry the remaining values, so with 30 differing ones the first block would
        // take 24 and this loop would find 6.
        for (auto block = readNrpn (rig.runBlock()); ! block.empty(); block = readNrpn (rig.runBlock()))
        {
            EXPECT_LE (block.size(), 24u);
            rest += block.size();
        }
        EXPECT_EQ (24u + rest, differing);
    }
    {
        ProcessorRig rig (synthPort);
        rig.processor.loadProgram (1, program, false);
        auto sent = rig.devices->takeSent();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].getRawDataSize(), 216);
        EXPECT_EQ (sent[0].getRawData()[6], 2);
        EXPECT_EQ (rig.processor.getStatusText(), StatusTexts::programSentTo ("B"));
        EXPECT_TRUE (rig.waitForUsb (1, 50).empty()) << "no NRPN follows a whole program";
    }
}

TEST (ProgramOperations, NamesAndTheirTurnInThePass)
{
    ProcessorRig rig;
    auto& p = rig.processor;

    p.setPartName (0, "Twelve Chars");
    EXPECT_EQ (p.getPartName (0), "Twelve C");
    p.setPartName (0, "Abc");
    EXPECT_EQ (p.getPartName (0), "Abc");
    EXPECT_EQ (p.getProgram (0).name, "Abc");
    // Sends the name just set for part A, which would otherwise add its eight messages to the
    // block checked below.
    rig.runBlock();

    // Exactly 24 changes in part A use up the block's whole allowance, leaving no room for B's
    // name.
    for (int i = 0; i < 24; ++i)
        p.setParam (0, findParam ("vde") + i, 5);
    p.setPartName (1, "Later");

    auto first = readNrpn (rig.runBlock());
    EXPECT_EQ (first.size(), 24u) << "B's name waits for the next pass";
    auto second = readNrpn (rig.runBlock());
    ASSERT_EQ (second.size(), 8u);
    // Part B sends on the channel after the base channel, which is 0 in a fresh instance.
    EXPECT_EQ (second[0].channel, 1);
    EXPECT_EQ (second[0].value, 'L');
}

TEST (ProgramOperations, RandomizeChangesThePartAndSendsIt)
{
    ProcessorRig rig;
    auto& p = rig.processor;

    p.randomizePart (1, 1.0f);
    // The values are random, so only the name's prefix and the fact that something is sent can be
    // checked.
    EXPECT_TRUE (p.getPartName (1).startsWith ("Rnd "));
    EXPECT_FALSE (readNrpn (rig.runBlock()).empty());
}
