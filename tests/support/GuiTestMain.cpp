#include "ScopedTestHome.h"
#include <gtest/gtest.h>

#include <csignal>

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <X11/Xlib.h>

// A bare virtual display has no window manager, so some of JUCE's window requests (atoms it expects a manager to
// own) come back as X errors; Xlib's default handler would end the process for them.
static int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
#endif

// Windows need the message manager on the thread that runs the tests, and a display (xvfb-run on Linux).
int main (int argc, char** argv)
{
    // JUCE posts messages through a socket pair; a thread posting while the queue closes at exit must get an
    // error, not end the program with SIGPIPE.
    std::signal (SIGPIPE, SIG_IGN);

    ScopedTestHome home;
    juce::ScopedJuceInitialiser_GUI juce;

#if JUCE_LINUX
    juce::Desktop::getInstance().getDisplays(); // opens the display, which installs JUCE's handlers
    XSetErrorHandler (ignoreXError);
#endif

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
