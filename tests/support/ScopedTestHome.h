#pragma once

#include "ScratchFolder.h"

#include <cstdlib>

/**
    Points HOME at a scratch folder for the life of a test program, so the settings file the tests write never
    lands in the real home, however the program is started (ctest sets a home of its own; a developer running
    the program by hand doesn't).
*/
class ScopedTestHome
{
public:
    ScopedTestHome()
    {
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTestHome() { folder.deleteRecursively(); }

private:
    juce::File folder = makeScratchFolder ("sorvane-test-home");
};
