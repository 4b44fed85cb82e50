/*
 * Puts the hosted plug-in under stress: many block sizes and sample rates, parameters and state
 * changed from a second thread while blocks run, the text of every parameter value, and two
 * instances in one process. Audio must stay exactly zero, and the MIDI sent must be whole messages
 * of the expected kinds. Where a second thread works, the test thread runs blocks until an atomic
 * flag reports the end, joins the thread, and only then checks what is left.
 */
#include "MessagePump.h"
#include "HostTest.h"
#include "ParamDef.h"

#include <thread>

namespace
{
    bool isSilent (const juce::AudioBuffer<float>& audio)
    {
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (audio.getSample (channel, i) != 0.0f)    // NaN fails this too
                    return false;

        return true;
    }

    /** Only whole, well-formed messages: controller triples, or SysEx that ends where it should. */
    bool isWellFormed (const juce::MidiBuffer& midi)
    {
        for (const auto event : midi)
        {
            const auto status = event.data[0];

            // SysEx is judged by its last byte alone; anything else must be a controller message,
            // on whichever channel, of exactly 3 bytes. B1 63 01 passes, 90 3C 40 doesn't, and an
            // empty buffer counts as well formed.
            if (status == 0xf0 ? event.data[event.numBytes - 1] != 0xf7 : (status & 0xf0) != 0xb0 || event.numBytes != 3)
                return false;
        }

        return true;
    }
}

TEST_F (HostTest, SilentAndWellBehavedAtEverySampleRateAndBlockSize)
{
    auto* tempo = host->findParameter ("A Layer tempo");
    ASSERT_NE (tempo, nullptr);
    int changes = 0;

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Prepared once per rate for the largest size in the list, so the smaller blocks run
        // without a new prepare.
        host->prepare (rate, 2048);

        for (int samples : { 1, 2, 3, 31, 64, 100, 256, 511, 1024, 2048 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (samples) + " samples");
            // Each of the 30 blocks gets a tempo of its own, from 1/255 up to 30/255, so there is
            // a change to send at every size.
            TestHost::setParameter (*tempo, (float) (++changes % 256) / 255.0f);

            const auto out = host->runBlock ({}, samples);
            EXPECT_TRUE (isSilent (host->lastAudio()));
            EXPECT_TRUE (isWellFormed (out));
        }
    }

    host->prepare (48000.0, 256);
    host->runBlock ({}, 4096);
    EXPECT_TRUE (isSilent (host->lastAudio())) << "a block larger than prepared";
}

TEST_F (HostTest, ParametersMovedFromAnotherThreadWhileProcessing)
{
    // Looked up before the thread starts, so the thread does nothing but set values.
    std::vector<juce::HostedAudioProcessorParameter*> parameters;
    for (int part = 0; part < 2; ++part)
        for (auto& def : paramDefs())
            parameters.push_back (host->findParameter (hostName (part, def)));

    std::atomic<bool> done { false };
    std::thread automation ([&]
    {
        juce::Random random (17);

        for (int i = 0; i < 20000; ++i)
            parameters[(size_t) random.nextInt ((int) parameters.size())]->setValueNotifyingHost (random.nextFloat());

        done = true;
    });

    while (! done)
        EXPECT_TRUE (isWellFormed (host->runBlock ({}, 64)));

    automation.join();

    // Changes still waiting go out over later blocks, so blocks run until one is empty. After 100
    // blocks that all sent something the count reaches 100, the loop gives up and the check below
    // fails.
    int blocks = 0;
    while (! host->runBlock().isEmpty() && ++blocks < 100) {}

    EXPECT_LT (blocks, 100) << "every change goes out and then the plug-in is quiet";
}

TEST_F (HostTest, StateSavedAndRestoredFromAnotherThread)
{
    const auto original = host->getComponentState();
    std::atomic<bool> done { false };

    std::thread saver ([&]
    {
        for (int i = 0; i < 20; ++i)
        {
            // Each round puts back the state it has just read, so the 20 rounds should leave the
            // size as it was; the check at the end compares the size only.
            juce::MemoryBlock state;
            host->plugin().getStateInformation (state);
            host->plugin().setStateInformation (state.getData(), (int) state.getSize());
        }

        done = true;
    });

    // JUCE's hosting locks the message thread for state calls: keep it turning while processing blocks.
    while (! done)
    {
        host->runBlock ({}, 64);
        pumpMessages (2);
    }

    saver.join();
    EXPECT_EQ (host->getComponentState().getSize(), original.getSize());
}

TEST_F (HostTest, EveryValueTextReadsBackAsItsValue)
{
    for (int part = 0; part < 2; ++part)
    {
        for (auto& def : paramDefs())
        {
            SCOPED_TRACE (hostName (part, def));
            auto* parameter = host->findParameter (hostName (part, def));
            ASSERT_NE (parameter, nullptr);

            const auto steps = def.rangeMax() - def.rangeMin();

            for (int step = 0; step <= steps; ++step)
            {
                const auto normalised = (float) step / (float) steps;
                const auto text = parameter->getText (normalised, 64);
                const auto back = parameter->getValueForText (text);

                // Compared as step numbers, so float rounding doesn't count as a difference: with
                // 255 steps, 0.4706 comes to 120.003 and is still step 120.
                if (juce::roundToInt (back * (float) steps) != step)
                {
                    ADD_FAILURE() << "raw " << def.rangeMin() + step << " shows '" << text << "', read back as " << back;
                    // Ends this parameter only; the next one is still tested.
                    break;
                }
            }
        }
    }
}

TEST_F (HostTest, TwoInstancesRunSideBySide)
{
    juce::String error;
    auto second = TestHost::load (error);
    ASSERT_NE (second, nullptr) << error;

    auto* first = host->findParameter ("A Filter resonance");
    auto* other = second->findParameter ("A Filter resonance");
    TestHost::setParameter (*first, 0.5f);

    EXPECT_FALSE (host->runBlock().isEmpty());
    EXPECT_TRUE (second->runBlock().isEmpty()) << "instances keep their own parts";
    EXPECT_EQ (other->getValue(), 0.0f);

    // The remaining instance must go on running after the other is destroyed, and stay quiet,
    // since its one change has already gone out.
    second.reset();
    EXPECT_TRUE (host->runBlock().isEmpty());
}
