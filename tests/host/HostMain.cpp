#include "ScratchFolder.h"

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
    // Windows finds the settings folder through the user's profile, not the environment: under Wine the runner
    // (tests/windows/wine-run.sh) gives each run a profile of its own.
   #if ! JUCE_WINDOWS
    const auto home = makeScratchFolder ("sorvane-host-tests-home");
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
   #endif

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

   #if ! JUCE_WINDOWS
    home.deleteRecursively();
   #endif

    return result;
}
