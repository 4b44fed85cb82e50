/*
 * Checks the plug-in's identity twice: as the scan's description reports it without a TestHost,
 * then as a loaded instance shows it through its MIDI flags and buses.
 */
#include "HostTest.h"

TEST (PluginIdentity, ScanFindsOneInstrumentWithItsIdentity)
{
    const auto descriptions = TestHost::scanBundle();
    // Has to stop the test on failure: getFirst() on an empty array gives nullptr, which is
    // dereferenced next.
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions.getFirst();
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Sorvane");
    EXPECT_EQ (description.manufacturerName, "Tavrin");
    EXPECT_EQ (description.version, "0.8.0");
    // For VST3, JUCE fills the category with the class's sub-categories: the text hosts sort plug-ins by.
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostTest, InstanceTakesAndSendsMidiThroughOneStereoOutput)
{
    auto& plugin = host->plugin();

    EXPECT_TRUE (plugin.acceptsMidi());
    EXPECT_TRUE (plugin.producesMidi());
    EXPECT_EQ (plugin.getBusCount (true), 0);
    // Asserted, not expected, because the lines below use output bus 0.
    ASSERT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
    const auto layout = plugin.getChannelLayoutOfBus (false, 0);
    EXPECT_TRUE (layout == juce::AudioChannelSet::stereo()) << layout.getDescription();
}
