#include "MessagePump.h"
#include "ProcessorRig.h"
#include "RealTimeProbe.h"

// The audio callback's rules: it allocates nothing and waits for no lock but namesLock, which is held elsewhere
// only for a string copy. A busy lock costs a later flush, never a wait; received dumps take no lock at all.

namespace
{
    const juce::Array<juce::MidiDeviceInfo> synthPort { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2") };

    /** What a host hands the plug-in while the synth is busy: dumps of both layouts among channel messages. */
    juce::MidiBuffer busyInput()
    {
        Program fetched;
        fetched.name = "Fetched";
        const auto current = fetched.toSysEx (0);
        const auto legacy = fetched.toLegacySysEx (0);

        juce::MidiBuffer in;
        in.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        in.addEvent (current.data(), (int) current.size(), 0);
        in.addEvent (juce::MidiMessage::controllerEvent (1, 74, 30), 1);
        in.addEvent (legacy.data(), (int) legacy.size(), 2);
        in.addEvent (juce::MidiMessage::midiClock(), 3);
        return in;
    }

    bool contains (const std::vector<juce::MidiMessage>& messages, const juce::MidiMessage& wanted)
    {
        return std::any_of (messages.begin(), messages.end(), [&] (const juce::MidiMessage& m)
                            {
                                return m.getRawDataSize() == wanted.getRawDataSize()
                                       && std::equal (m.getRawData(), m.getRawData() + m.getRawDataSize(), wanted.getRawData());
                            });
    }
} // namespace

TEST (AudioCallback, NeitherAllocatesNorWaitsOnEitherRoute)
{
    struct Case
    {
        const char* route;
        bool usb;
        int firmware;
    };

    // Firmware 2 comes first: its NRPN map must already be built when the first block of a process needs it.
    const Case cases[] {
        { "host route, firmware 2", false, 2 },
        { "host route, firmware 3", false, 3 },
        { "direct USB with forwarding, firmware 3", true, 3 },
        { "direct USB with forwarding, firmware 2", true, 2 },
    };

    const auto in = busyInput();
    const juce::uint8 sysex[] { 0xf0, 0x7d, 0x01, 0xf7 };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.route);
        ProcessorRig rig (c.usb ? synthPort : juce::Array<juce::MidiDeviceInfo>());
        auto& p = rig.processor;
        ASSERT_EQ (p.midiRoute.load(), c.usb ? 1 : 0);
        p.forwardToUsb = true;
        p.setFirmwareVersion (c.firmware);

        const auto namesLock = RealTimeProbe::mutexTakenBy ([&p]
                                                            {
                                                                p.getPartName (0);
                                                            });
        ASSERT_NE (namesLock, nullptr);

        juce::MidiBuffer midi;
        midi.ensureSize (8192); // hosts hand the plug-in a buffer prepared this way

        for (int round = 0; round < 4; ++round)
        {
            const auto part = round % 2;

            for (int i = 0; i < 24; ++i)
                p.setParam (part, findParam ("vde") + i, round + 1 + i % 3);

            p.setPartName (1 - part, "Round " + juce::String (round));
            ASSERT_TRUE (p.sendSysEx (sysex, (int) sizeof (sysex)));
            midi.clear();
            midi.addEvents (in, 0, -1, 0);

            const RealTimeProbe probe;
            p.processBlock (rig.audio, midi);

            EXPECT_EQ (probe.allocations(), 0) << "round " << round;
            EXPECT_LE (probe.waits(), 2) << "round " << round;

            for (int w = 0; w < juce::jmin (probe.waits(), 2); ++w)
                EXPECT_EQ (probe.waitedFor (w), namesLock) << "round " << round << ": waited for another lock";

            // The block did its work: on the host route the pass and the flush fill the buffer.
            if (! c.usb)
                EXPECT_GT (midi.getNumEvents(), in.getNumEvents() + 24 * 3);
        }
    }
}

// Every try-lock of the audio thread finds its lock busy, as when the message thread queues SysEx at that moment.
// The dump in the block needs no lock and still arrives.
TEST (AudioCallback, BusyLocksDelayTheSysExWithoutWaitingAndLoseNoDump)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    pumpMessages (10);

    const auto message = juce::MidiMessage::createSysExMessage ("\x7d\x02", 2);
    ASSERT_TRUE (p.sendSysEx (message.getRawData(), message.getRawDataSize()));
    p.pendingFetchPart = 0;
    p.setPartName (0, "Named");

    Program busy;
    busy.name = "Busy";
    const auto dump = busy.toSysEx (-1);
    juce::MidiBuffer in;
    in.addEvent (dump.data(), (int) dump.size(), 0);

    std::vector<juce::MidiMessage> out;

    {
        const auto namesLock = RealTimeProbe::mutexTakenBy ([&p]
                                                            {
                                                                p.getPartName (0);
                                                            });
        const RealTimeProbe probe (true);
        out = rig.runBlock (in);

        ASSERT_EQ (probe.waits(), 1);
        EXPECT_EQ (probe.waitedFor (0), namesLock);
    }

    EXPECT_FALSE (contains (out, message)) << "the SysEx went out past a busy lock";
    EXPECT_TRUE (contains (rig.runBlock(), message)) << "the SysEx was lost rather than delayed";

    pumpMessagesUntil ([&p]
                       {
                           return p.getPartName (0) == "Busy";
                       });
    EXPECT_EQ (p.getPartName (0), "Busy") << "the dump was lost to a busy lock";
}
