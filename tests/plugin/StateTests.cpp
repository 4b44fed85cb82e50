/*
 * Checks what the plug-in's saved state holds and what restoring one does. The helpers turn a
 * processor into a JUCE binary XML block, feed a block back in and read out the values of both
 * parts, so that a test can compare a processor with another one or with itself earlier. The tests
 * go from the layout of a fresh save, through a full round trip, to blocks that must change
 * nothing and blocks with missing or out-of-range settings. The last follows what a restore sends
 * to the synth, as NRPN without a port and as whole programs with one.
 */
#include "ParamCounts.h"
#include "ProcessorRig.h"

namespace
{
    // Gives hand-written XML the binary header of a real save, so the text gets past the framing
    // to the processor's own checks. The text must be well formed: parseXML returns null for
    // anything else, and the result is dereferenced at once.
    juce::MemoryBlock wrap (const juce::String& xmlText)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
        return block;
    }

    juce::MemoryBlock saved (SorvaneProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void restore (SorvaneProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Puts part A's values first and part B's after them, so one vector comparison covers both
    // parts.
    std::vector<int> allValues (const SorvaneProcessor& p)
    {
        std::vector<int> values;
        for (int part = 0; part < 2; ++part)
            for (int index = 0; index < numParams; ++index)
                values.push_back (p.getParam (part, index));
        return values;
    }

}

TEST (PluginState, FreshInstanceSavesItsDefaults)
{
    ProcessorRig rig;
    // The temporary blocks live until the end of this statement, long enough for the parser to
    // build a tree of its own.
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved (rig.processor).getData(), (int) saved (rig.processor).getSize());
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "Sorvane");
    juce::StringArray names, values;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        names.add (xml->getAttributeName (i));
        values.add (xml->getAttributeValue (i));
    }
    EXPECT_EQ (names, juce::StringArray ({ "version", "part", "channel", "mode", "in", "out", "forward", "pushOnLoad", "firmware" }));
    EXPECT_EQ (values, juce::StringArray ({ "1", "0", "0", "0", "", "", "0", "1", "3" }));

    ASSERT_EQ (xml->getNumChildElements(), 2);
    for (int part = 0; part < 2; ++part)
    {
        auto* element = xml->getChildElement (part);
        EXPECT_EQ (element->getTagName(), part == 0 ? "A" : "B");
        ASSERT_EQ (element->getNumAttributes(), 1 + numParams);
        EXPECT_EQ (element->getAttributeName (0), "name");
        EXPECT_EQ (element->getAttributeValue (0), "Init");
        // Attribute 0 is the name, so the parameter at table index i is expected at attribute 1 +
        // i.
        EXPECT_EQ (element->getAttributeName (1 + findParam ("xdt")), "xdt");
        EXPECT_EQ (element->getAttributeValue (1 + findParam ("xdt")), "129");
    }
}

TEST (PluginState, RoundTripsBothPartsAndTheSettings)
{
    ProcessorRig source;
    auto& a = source.processor;
    // The fixed seed draws the same values in every run, so a failure can be repeated.
    juce::Random random (7);

    for (int part = 0; part < 2; ++part)
        for (int index = 0; index < numParams; ++index)
        {
            auto& def = paramDefs()[(size_t) index];
            // nextInt leaves out its upper bound, so the + 1 lets the maximum come up: a range of
            // 0 to 127 needs 128 possible draws.
            a.setParam (part, index, def.rangeMin() + random.nextInt (def.rangeMax() - def.rangeMin() + 1));
        }

    // setPartName cuts a name to eight characters, so the twelve-character one goes in through
    // loadProgram. The state has to carry it whole.
    Program longName = a.getProgram (1);
    longName.name = "Twelve Chars";
    a.loadProgram (1, longName, true);
    a.setPartName (0, "Lead <&>");
    // These four settings all leave their defaults of 0, 0, off and on, so a target that ignored
    // the block could not pass.
    a.baseChannel = 9;
    a.currentPart = 1;
    a.forwardToUsb = true;
    a.pushOnLoad = false;

    ProcessorRig target;
    auto& b = target.processor;
    restore (b, saved (a));

    EXPECT_EQ (allValues (b), allValues (a));
    EXPECT_EQ (b.getPartName (0), "Lead <&>");
    EXPECT_EQ (b.getPartName (1), "Twelve Chars");
    EXPECT_EQ (b.baseChannel.load(), 9);
    EXPECT_EQ (b.currentPart.load(), 1);
    EXPECT_TRUE (b.forwardToUsb.load());
    EXPECT_FALSE (b.pushOnLoad.load());
    EXPECT_TRUE (target.runBlock().empty()) << "without push-on-load nothing is sent";
}

TEST (PluginState, IgnoresBlocksThatAreNotOurs)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    p.setParam (0, findParam ("cut"), 5);
    // Lets the change of "cut" go out now. Otherwise it would turn up in the loop's first runBlock
    // and look like a reaction to a rejected block.
    rig.runBlock();

    const auto good = saved (p);
    // Builds the eight bytes JUCE puts before the XML text: a magic number, then the text's
    // length, both little-endian.
    auto header = [] (juce::uint32 magic, juce::uint32 length)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt ((int) length);
        return out.getMemoryBlock();
    };

    auto truncated = good;
    truncated.setSize (good.getSize() / 2);
    auto flipped = good;
    // Starting at byte 8 keeps the magic number and length intact, so only the text is damaged.
    for (size_t i = 8; i < flipped.getSize(); i += 7)
        flipped[i] = (char) (flipped[i] ^ 0x5a);
    auto withText = [&] (const char* text) { auto block = header (0x21324356, (juce::uint32) std::strlen (text)); block.append (text, std::strlen (text)); return block; };

    struct Case { const char* what; juce::MemoryBlock block; };

    const Case cases[] = {
        { "empty",           {} },
        { "eight bytes",     header (0x21324356, 100) },
        { "wrong magic",     [&] { auto b = good; b[0] = 0; return b; }() },
        { "length zero",     [&] { auto b = good; b[4] = b[5] = b[6] = b[7] = 0; return b; }() },
        { "huge length",     [&] { auto b = good; b[4] = b[5] = b[6] = b[7] = (char) 0xff; b.setSize (40); return b; }() },
        { "truncated",       truncated },
        { "flipped bytes",   flipped },
        { "not XML",         withText ("plainly not xml") },
        { "another root",    wrap ("<Other part=\"1\"><A cut=\"9\"/></Other>") },
        { "garbage",         [] { juce::MemoryBlock b (4096); juce::Random r (3); r.fillBitsRandomly (b.getData(), b.getSize()); return b; }() },
    };

    const auto before = allValues (p);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        restore (p, c.block);
        EXPECT_EQ (allValues (p), before);
        // The block with another root carries part 1, so this catches settings taken over before
        // the root's name is checked.
        EXPECT_EQ (p.currentPart.load(), 0);
        EXPECT_TRUE (rig.runBlock().empty());
    }
}

TEST (PluginState, ClampsSettingsAndFillsGapsFromInit)
{
    struct Case { const char* attributes; int part, channel, firmware; };

    // Channel 20 comes back as 15 and -4 as 0, part 7 as 1 and -1 as 0, and firmware 5 as 3.
    // Absent attributes give 0, 0 and 3.
    const Case cases[] = {
        { "channel=\"20\" part=\"7\" firmware=\"5\"", 1, 15, 3 },
        { "channel=\"-4\" part=\"-1\" firmware=\"2\"", 0, 0, 2 },
        { "",                                          0, 0, 3 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ProcessorRig rig;
        restore (rig.processor, wrap (juce::String ("<Sorvane pushOnLoad=\"0\" ") + c.attributes + "/>"));
        EXPECT_EQ (rig.processor.currentPart.load(), c.part);
        EXPECT_EQ (rig.processor.baseChannel.load(), c.channel);
        EXPECT_EQ (rig.processor.firmwareVersion.load(), c.firmware);
    }

    ProcessorRig rig;
    auto& p = rig.processor;
    p.setPartName (1, "Keep");
    // The lower-case tags must be accepted like the capitals a save writes.
    restore (p, wrap ("<sorvane pushOnLoad=\"0\"><a name=\"Lower\" cut=\"12\"/></sorvane>"));
    EXPECT_EQ (p.getPartName (0), "Lower");
    EXPECT_EQ (p.getParam (0, findParam ("cut")), 12);
    EXPECT_EQ (p.getParam (0, findParam ("mix")), 67) << "a missing value is INIT's, not the table default";
    EXPECT_EQ (p.getPartName (1), "Keep") << "no B element leaves part B alone";
}

TEST (PluginState, PushOnLoadBringsTheSynthInStep)
{
    ProcessorRig source;
    const auto state = saved (source.processor);

    {
        ProcessorRig rig;
        restore (rig.processor, state);

        size_t values = 0, names = 0;
        for (auto block = readNrpn (rig.runBlock()); ! block.empty(); block = readNrpn (rig.runBlock()))
        {
            size_t inBlock = 0;
            // NRPN numbers up to 8 carry a name's characters, and the limit of 24 counts only the
            // others. Two names of eight characters make the 16 expected below.
            for (auto& n : block)
                (n.number <= 8 ? names : inBlock) += 1;

            EXPECT_LE (inBlock, 24u);
            values += inBlock;
        }

        EXPECT_EQ (values, 2 * addressableValueCount());
        EXPECT_EQ (names, 16u);
    }
    {
        const juce::Array<juce::MidiDeviceInfo> synth { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2") };
        ProcessorRig rig (synth);
        restore (rig.processor, state);

        auto sent = rig.devices->takeSent();
        ASSERT_EQ (sent.size(), 2u);
        // Byte 6, counted from the leading f0, tells the part: 1 for A, 2 for B.
        EXPECT_EQ (sent[0].getRawData()[6], 1);
        EXPECT_EQ (sent[1].getRawData()[6], 2);
        EXPECT_TRUE (rig.waitForUsb (1, 50).empty()) << "no NRPN after the whole programs";
    }
}
