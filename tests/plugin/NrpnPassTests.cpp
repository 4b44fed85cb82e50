/*
 * Checks how parameter edits become NRPN controller messages, from the encoding of one value up to
 * whole audio blocks. A test edits parameters, runs a block and decodes the output; each block
 * sends the values that differ from what was last recorded as sent, up to 24 of them, and an empty
 * block means nothing is left. Channel, numbering and value width follow the part, the base
 * channel and the firmware version. The closing tests cover the audio callback itself: silent
 * output, foreign SysEx and the direct USB route.
 */
#include "LegacyConversion.h"
#include "NrpnMessages.h"
#include "ProcessorRig.h"

namespace
{
    // Gathers what a send function emits, in order, as MIDI messages. The sink refers to the local
    // vector, so send must finish calling it before it returns and must not keep it.
    std::vector<juce::MidiMessage> collect (const std::function<void (std::function<void (juce::uint8, juce::uint8, juce::uint8)>)>& send)
    {
        std::vector<juce::MidiMessage> out;
        send ([&] (juce::uint8 s, juce::uint8 c, juce::uint8 v) { out.emplace_back (s, c, v); });
        return out;
    }

    // Sends a name as NRPNs on channel 0 and reads the values back, so the result shows padding
    // and truncation as the synth would receive them.
    std::vector<int> nameBytes (const juce::String& name)
    {
        std::vector<int> values;
        auto messages = collect ([&] (auto sink) { sendProgramName (sink, 0, nameCodes (name)); });
        for (auto& n : readNrpn (messages))
            values.push_back (n.value);
        return values;
    }
}

TEST (NrpnMessages, EncodeValuesAndNames)
{
    // 300 is 2 * 128 + 44, so both the number and the value split into a high part of 2 and a low
    // part of 44. Channel 3 counts from zero and shows up as JUCE's channel 4.
    auto wide = collect ([] (auto sink) { sendNrpn (sink, 3, 300, 300, true); });
    ASSERT_EQ (wide.size(), 4u);
    EXPECT_EQ (wide[0].getControllerValue(), 2);     // 99: number high
    EXPECT_EQ (wide[1].getControllerValue(), 44);    // 98: number low
    EXPECT_EQ (wide[2].getControllerValue(), 2);     // 6: value high
    EXPECT_EQ (wide[3].getControllerNumber(), 38);
    EXPECT_EQ (wide[3].getControllerValue(), 44);
    EXPECT_EQ (wide[0].getChannel(), 4);

    // A narrow value needs no low byte, so controller 38 is left out and three messages remain.
    EXPECT_EQ (collect ([] (auto sink) { sendNrpn (sink, 0, 44, 5, false); }).size(), 3u);

    EXPECT_EQ (nameBytes ("Bass"), (std::vector<int> { 'B', 'a', 's', 's', 32, 32, 32, 32 }));
    EXPECT_EQ (nameBytes ("Longer Name"), (std::vector<int> { 'L', 'o', 'n', 'g', 'e', 'r', ' ', 'N' }));
    // A character beyond ASCII keeps its low seven bits: 0xe9 becomes 0x69, since a MIDI data byte
    // cannot exceed 127.
    EXPECT_EQ (nameBytes (juce::String::charToString ((juce::juce_wchar) 0xe9)), (std::vector<int> { 0x69, 32, 32, 32, 32, 32, 32, 32 }));

    auto numbers = readNrpn (collect ([] (auto sink) { sendProgramName (sink, 0, nameCodes ("AB")); }));
    ASSERT_EQ (numbers.size(), 8u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (numbers[(size_t) k].number, k + 1);
}

TEST (NrpnPass, SendsChangedValuesOnTheirPartsChannels)
{
    ProcessorRig rig;
    auto& p = rig.processor;

    EXPECT_TRUE (rig.runBlock().empty()) << "a fresh instance has nothing to send";

    p.setParam (0, findParam ("bpm"), 200);
    p.setParam (1, findParam ("res"), 5);
    // Each expected entry holds the channel, number, value and width. A tempo of 200 does not fit
    // seven bits, so it goes out wide, while 5 goes out narrow; part 1 uses the channel after part
    // 0.
    EXPECT_EQ (readNrpn (rig.runBlock()), (std::vector<Nrpn> { { 0, 18, 200, true }, { 1, 44, 5, false } }));
    EXPECT_TRUE (rig.runBlock().empty());

    p.baseChannel = 15;
    p.setParam (0, findParam ("res"), 9);
    p.setParam (1, findParam ("res"), 9);
    // With base channel 15 the second part would land on 16, past the last channel counted from
    // zero, so it stays on 15 and shares it with the first part.
    EXPECT_EQ (readNrpn (rig.runBlock()), (std::vector<Nrpn> { { 15, 44, 9, false }, { 15, 44, 9, false } }));
}

TEST (NrpnPass, SendsAtMostTwentyFourValuesAPass)
{
    ProcessorRig rig;

    for (int i = 0; i < 30; ++i)
        rig.processor.setParam (0, findParam ("vde") + i, 1);

    // The 30 changes split into 24 and 6: what exceeds a pass's limit waits for the next block
    // rather than being dropped.
    EXPECT_EQ (readNrpn (rig.runBlock()).size(), 24u);
    EXPECT_EQ (readNrpn (rig.runBlock()).size(), 6u);
    EXPECT_TRUE (rig.runBlock().empty());
}

TEST (NrpnPass, ChangesGoOutInTableOrderWhateverOrderTheyCameIn)
{
    ProcessorRig rig;
    std::vector<int> sendable;

    // Takes every fifth index that has a SysEx offset, in ascending order. This spreads the edits
    // over the table and yields more than 24, so the order must hold across several passes too.
    for (int index = 0; index < numParams; ++index)
        if (paramDefs()[(size_t) index].sysexOffset >= 0 && index % 5 == 0)
            sendable.push_back (index);

    ASSERT_GT (sendable.size(), 24u);

    // Across the whole table, last first.
    for (auto it = sendable.rbegin(); it != sendable.rend(); ++it)
    {
        auto& def = paramDefs()[(size_t) *it];
        // Moves each value to an end of its range that it does not already hold, because setting
        // the current value again would send nothing.
        rig.processor.setParam (1, *it, rig.processor.getParam (1, *it) == def.rangeMin() ? def.rangeMax() : def.rangeMin());
    }

    std::vector<int> numbers;

    // Keeps running blocks until one comes back empty, which collects the numbers of all passes in
    // the order sent.
    for (auto block = readNrpn (rig.runBlock()); ! block.empty(); block = readNrpn (rig.runBlock()))
    {
        EXPECT_LE (block.size(), 24u);

        for (auto& n : block)
            numbers.push_back (n.number);
    }

    std::vector<int> expected;

    for (auto index : sendable)
        expected.push_back (paramDefs()[(size_t) index].nrpn);

    EXPECT_EQ (numbers, expected);
}

TEST (NrpnPass, SkipsWhatTheSynthCannotReceive)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    const int cutoff = findParam ("cut");

    // The pass compares values when the block runs instead of replaying edits. Cutoff starts at
    // 255, so going to 10 and back leaves no difference to send.
    p.setParam (0, cutoff, 10);
    p.setParam (0, cutoff, 255);
    EXPECT_TRUE (rig.runBlock().empty()) << "a change and change back is no change";

    p.setParam (0, findParam ("fcv"), 2);
    EXPECT_TRUE (rig.runBlock().empty()) << "the firmware-2 filter response has no firmware-3 number";
}

TEST (NrpnPass, AddressesAFirmwareTwoSynthInItsOwnNumbering)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    p.firmwareVersion = 2;

    const int source = findParam ("m1s");
    p.setParam (0, findParam ("drv"), 7);
    p.setParam (0, source, 42);    // "Mult 1": a lower number on firmware 2
    p.setParam (0, findParam ("fcv"), 2);
    p.setParam (0, findParam ("mrp"), 50);

    const auto* legacySource = legacyParamFor (source);
    const auto* legacyResponse = legacyParamFor (findParam ("fcv"));
    ASSERT_NE (legacySource, nullptr);
    ASSERT_NE (legacyResponse, nullptr);

    // Four edits give three messages: the edit to "mrp" has no counterpart here. The source value
    // 42 is translated to 37, and the filter response, which has no firmware 3 number, does go out
    // on firmware 2.
    EXPECT_EQ (readNrpn (rig.runBlock()), (std::vector<Nrpn> { { 0, 48, 7, false },
                                                               { 0, legacySource->nrpn, 37, false },
                                                               { 0, legacyResponse->nrpn, 2, false } }));

    p.firmwareVersion = 3;
    EXPECT_TRUE (rig.runBlock().empty()) << "a value firmware 2 could not take stays recorded as sent";
}

TEST (AudioCallback, SilencesTheOutputAndKeepsForeignSysEx)
{
    // Inside the VST3 wrapper there is no input bus, so the whole output is ours to clear.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    ProcessorRig rig;
    // The wrapper type is a process-wide static. It is put back as soon as the rig exists, so that
    // processors built later are not set up as VST3 instances.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    EXPECT_EQ (rig.processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (rig.processor.getTotalNumOutputChannels(), 2);
    rig.audio.clear();
    // A non-zero sample gives the silence check below something to find if the callback leaves the
    // buffer alone.
    rig.audio.setSample (1, 10, 0.5f);

    const juce::uint8 identity[] { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
    juce::MidiBuffer in;
    in.addEvent (identity, (int) sizeof (identity), 0);

    auto out = rig.runBlock (in);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_TRUE (out[0].isSysEx());
    EXPECT_EQ (rig.audio.getMagnitude (0, 64), 0.0f);
}

TEST (AudioCallback, ForwardsChannelMessagesToTheUsbPortInDirectMode)
{
    const juce::Array<juce::MidiDeviceInfo> synth { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2-out") };
    ProcessorRig rig (synth);
    auto& p = rig.processor;
    ASSERT_EQ (p.midiRoute.load(), 1) << "an instance that finds the synth talks to it directly";

    p.forwardToUsb = true;
    p.baseChannel = 2;
    p.currentPart = 1;

    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (9, 60, (juce::uint8) 100), 0);
    in.addEvent (juce::MidiMessage::midiClock(), 1);
    in.addEvent (juce::MidiMessage::noteOff (9, 60), 2);

    auto hostOut = rig.runBlock (in);
    EXPECT_EQ (hostOut.size(), 3u) << "the host's events stay in its buffer";

    auto sent = rig.waitForUsb (2);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_TRUE (sent[0].isNoteOn());
    EXPECT_TRUE (sent[1].isNoteOff());
    // Base channel 2 plus part 1 is 3 counted from zero, which is JUCE's channel 4. The incoming
    // channel 9 is replaced, and the clock between the two notes is not forwarded.
    EXPECT_EQ (sent[0].getChannel(), 4);
    EXPECT_EQ (sent[1].getChannel(), 4);

    p.setParam (0, findParam ("res"), 3);
    EXPECT_TRUE (rig.runBlock().empty()) << "in direct mode the audio callback sends no NRPN";
    // A narrow NRPN is three controller messages, hence the wait for three. It uses channel 2
    // because the edit was made on part 0, although part 1 is the current one.
    EXPECT_EQ (readNrpn (rig.waitForUsb (3)), (std::vector<Nrpn> { { 2, 44, 3, false } }));
}
