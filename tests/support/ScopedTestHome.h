#pragma once

#include "ScopedHome.h"
#include "ScratchFolder.h"

/**
    A scratch home folder for the life of a test program, so the settings file the tests write never lands in the
    real home, however the program is started (ctest sets a home of its own; a developer running the program by
    hand doesn't).
*/
class ScopedTestHome
{
public:
    ~ScopedTestHome() { folder.deleteRecursively(); }

private:
    juce::File folder = makeScratchFolder ("sorvane-test-home");
    ScopedHome home { folder };
};
