#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

/*
    The plug-in keeps its settings in a file under the user's home folder, and every instance in a process shares
    it. Each run of the tests gets an empty home of its own, so no test reads what another run left behind and the
    real home is never touched. The message manager is created here, on the thread that runs the tests, so that
    thread is the message thread the hosting code expects.
*/
int main (int argc, char** argv)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("sorvane-host-tests-home", {}, false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
