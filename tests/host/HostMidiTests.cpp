#include "MessagePump.h"
#include "NrpnReader.h"
#include "HostTest.h"
#include "ParamDef.h"

namespace
{
    /** A value of the parameter other than its default, as a host's normalised value and as the raw value. */
    std::pair<float, int> anotherValue (const ParamDef& def)
    {
        const auto raw = def.clamp (def.defaultValue) == def.rangeMax() ? def.rangeMin() : def.rangeMax();
        return { (float) (raw - def.rangeMin()) / (float) (def.rangeMax() - def.rangeMin()), raw };
    }

    std::vector<juce::uint8> programMessage (bool legacy, juce::uint8 cutoffHigh)
    {
        std::vector<juce::uint8> message (legacy ? 176 : 216, 0);
        const juce::uint8 header[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x03, (juce::uint8) (legacy ? 0x10 : 0x30) };
        std::copy (std::begin (header), std::end (header), message.begin());
        std::fill (message.begin() + 8, message.begin() + 16, (juce::uint8) 'X');
        message[51] = cutoffHigh;    // the cutoff's high byte sits here in both layouts
        message.back() = 0xf7;
        return message;
    }
}

TEST_F (HostTest, AnIdleBlockSendsNothing)
{
    for (int block = 0; block < 4; ++block)
        EXPECT_TRUE (host->runBlock().isEmpty());
}

TEST_F (HostTest, EveryParameterSetByTheHostReachesTheSynthAsNrpn)
{
    const auto& defs = paramDefs();

    for (int part = 0; part < 2; ++part)
    {
        for (int index = 0; index < numParams; ++index)
        {
            const auto& def = defs[(size_t) index];
            SCOPED_TRACE (hostName (part, def));
            auto* parameter = host->findParameter (hostName (part, def));
            ASSERT_NE (parameter, nullptr);

            const auto [normalised, raw] = anotherValue (def);
            TestHost::setParameter (*parameter, normalised);
            const auto sent = readNrpn (host->runBlock());

            if (def.sysexOffset < 0)
                EXPECT_TRUE (sent.empty()) << "a value the synth has no number for";
            else
                EXPECT_EQ (sent, (std::vector<Nrpn> { { part, def.nrpn, raw, def.wide } }));
        }
    }
}

TEST_F (HostTest, SysExGoesBackToTheHostWithOneFraming)
{
    const auto dump = programMessage (false, 1);
    juce::MidiBuffer in;
    in.addEvent (dump.data(), (int) dump.size(), 0);

    const auto out = host->runBlock (in);
    ASSERT_EQ (out.getNumEvents(), 1);
    const auto event = *out.begin();

    // JUCE 7's hosting side frames whatever event data it receives once more, so the message it hands us is
    // F0 followed by exactly the bytes the plug-in put in its data event: the whole F0..F7 message, once.
    std::vector<juce::uint8> eventData (event.data + 1, event.data + event.numBytes);
    EXPECT_EQ (event.data[0], 0xf0);
    EXPECT_EQ (eventData, dump);
}

TEST_F (HostTest, AnUnaskedDumpChangesNothing)
{
    auto* cutoff = host->findParameter ("B Filter frequency");
    ASSERT_NE (cutoff, nullptr);
    // A dump still tells the plug-in the synth's firmware generation; only the parts must stay as they were.
    const auto state = [this]
    {
        const auto block = host->getComponentState();
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    };
    auto parts = [&state]
    {
        const auto xml = state();
        return xml == nullptr ? juce::String() : xml->getChildByName ("A")->toString() + xml->getChildByName ("B")->toString();
    };
    const auto firmware = [&state]
    {
        const auto xml = state();
        return xml == nullptr ? 0 : xml->getIntAttribute ("firmware");
    };
    const auto before = parts();
    ASSERT_TRUE (before.isNotEmpty());

    for (bool legacy : { false, true })
    {
        const auto dump = programMessage (legacy, 0);
        juce::MidiBuffer in;
        in.addEvent (dump.data(), (int) dump.size(), 0);
        host->runBlock (in);
        pumpMessages (100);
        host->runBlock();
    }

    // Both handled, however late a busy machine got to them: the second, a firmware-2 dump, says its generation.
    pumpMessagesUntil ([&]
                       {
                           return firmware() == 2;
                       });
    EXPECT_EQ (firmware(), 2);
    EXPECT_EQ (cutoff->getValue(), 1.0f);
    EXPECT_EQ (parts(), before);
}
