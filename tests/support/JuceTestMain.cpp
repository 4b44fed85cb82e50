#include "ScopedTestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <juce_events/juce_events.h>

// Timers, async updates and change messages need a message manager on the thread that runs the tests.
int main (int argc, char** argv)
{
    // JUCE posts messages through a socket pair; a thread posting while the queue closes at exit must get an
    // error, not end the program with SIGPIPE.
    std::signal (SIGPIPE, SIG_IGN);

    ScopedTestHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
