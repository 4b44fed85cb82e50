/*
 * Saves the plug-in's component state, edits or damages it, restores it, and judges the result by
 * the host parameters and by the MIDI the next blocks send. The helpers turn the binary state into
 * XML and back, so a test can change single attributes between saving and restoring. Values are
 * compared as whole vectors in one fixed order, part A before part B and each in table order,
 * which lets two instances be compared directly.
 */
#include "NrpnReader.h"
#include "ParamCounts.h"
#include "HostTest.h"
#include "ParamDef.h"

namespace
{
    std::vector<float> ourValues (const TestHost& host)
    {
        std::vector<float> values;

        for (int part = 0; part < 2; ++part)
            for (auto& def : paramDefs())
                values.push_back (host.findParameter (hostName (part, def))->getValue());

        return values;
    }

    // The plug-in's block leads the component state; JUCE's wrapper appends private data after it.
    std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& componentState)
    {
        return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
    }

    juce::MemoryBlock toState (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

}

TEST_F (HostTest, StateRestoresIntoAFreshInstance)
{
    juce::Random random (11);

    for (int part = 0; part < 2; ++part)
        for (auto& def : paramDefs())
        {
            auto* parameter = host->findParameter (hostName (part, def));
            // nextInt leaves out its upper bound, so steps + 1 lets the top value come up too: a
            // range of 52 to 64 has 12 steps and draws 0 to 12, normalised to 0.0 to 1.0.
            const auto steps = def.rangeMax() - def.rangeMin();
            TestHost::setParameter (*parameter, (float) random.nextInt (steps + 1) / (float) steps);
        }

    host->runBlock();
    auto xml = stateXml (host->getComponentState());
    ASSERT_NE (xml, nullptr);
    // An untouched state sends both parts when it is restored, as the last test here shows, so
    // this is switched off for the silence check below.
    xml->setAttribute ("pushOnLoad", 0);
    // Only B is renamed, so a name restored into the wrong part would show.
    xml->getChildByName ("B")->setAttribute ("name", "Twelve Chars");

    juce::String error;
    auto fresh = TestHost::load (error);
    ASSERT_NE (fresh, nullptr) << error;
    fresh->setComponentState (toState (*xml));

    EXPECT_EQ (ourValues (*fresh), ourValues (*host));
    auto restored = stateXml (fresh->getComponentState());
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->getChildByName ("A")->getStringAttribute ("name"), "Init");
    EXPECT_EQ (restored->getChildByName ("B")->getStringAttribute ("name"), "Twelve Chars");
    EXPECT_TRUE (fresh->runBlock().isEmpty()) << "without push-on-load the synth is left alone";
}

TEST_F (HostTest, BrokenStateIsIgnored)
{
    const auto good = host->getComponentState();
    const auto before = ourValues (*host);
    juce::Random random (5);

    std::vector<juce::MemoryBlock> blocks;
    // JUCE's header takes 8 bytes: sizes 8 and 9 lie on either side of having any text after it.
    for (size_t size : { 0u, 1u, 8u, 9u, 64u, 4096u, 100000u })
    {
        juce::MemoryBlock garbage (size);
        random.fillBitsRandomly (garbage.getData(), garbage.getSize());
        blocks.push_back (garbage);
    }

    auto truncated = good;
    truncated.setSize (good.getSize() - 200);
    blocks.push_back (truncated);

    auto flipped = good;
    // The first 8 bytes, JUCE's marker and text length, stay intact, so the damage lies in the
    // content behind a valid header.
    for (size_t i = 8; i < flipped.getSize(); i += 13)
        flipped[i] = (char) (flipped[i] ^ 0x24);
    blocks.push_back (flipped);

    for (auto& block : blocks)
    {
        SCOPED_TRACE ("size " + juce::String ((int) block.getSize()));
        host->setComponentState (block);
        EXPECT_EQ (ourValues (*host), before);
        EXPECT_TRUE (host->runBlock().isEmpty());
    }
}

TEST_F (HostTest, PushOnLoadSendsBothPartsToTheSynth)
{
    const auto state = host->getComponentState();

    juce::String error;
    auto fresh = TestHost::load (error);
    ASSERT_NE (fresh, nullptr) << error;
    fresh->setComponentState (state);

    size_t values = 0, nameCharacters = 0;

    // The push is spread over consecutive blocks; the first empty one ends the count, so a gap
    // would show as missing values.
    for (auto sent = readNrpn (fresh->runBlock()); ! sent.empty(); sent = readNrpn (fresh->runBlock()))
    {
        size_t inBlock = 0;
        // Numbers up to 8 carry the names' characters, 16 over both parts, and don't count towards
        // the 24 values a block may send.
        for (auto& n : sent)
            (n.number <= 8 ? nameCharacters : inBlock) += 1;

        EXPECT_LE (inBlock, 24u);
        values += inBlock;
    }

    EXPECT_EQ (values, 2 * addressableValueCount());
    EXPECT_EQ (nameCharacters, 16u);
}
