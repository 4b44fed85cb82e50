#pragma once

#include "TestHost.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

/** A bundle loaded through the test host and prepared for blocks of this size; nullptr, with the reason on
    standard error under the given name, when it can't be loaded. */
inline std::unique_ptr<TestHost> loadPrepared (const juce::File& bundle, int blockSize, const char* name)
{
    juce::String error;
    auto host = TestHost::load (bundle, error);

    if (host == nullptr)
    {
        std::fprintf (stderr, "%s: %s\n", name, error.toRawUTF8());
        return nullptr;
    }

    host->prepare (TestHost::sampleRate, blockSize);
    return host;
}

inline double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
