#include "ScopedTestHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Timers, async updates and change messages need a message manager on the thread that runs the tests.
int main (int argc, char** argv)
{
    ScopedTestHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
