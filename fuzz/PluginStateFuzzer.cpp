#include "FuzzSupport.h"
#include "SorvaneProcessor.h"

// The block a host hands back from a project file, which may be damaged or not ours: restoring it never crashes,
// and whatever it restores saves to a block that restores to the same state.

namespace
{
    SorvaneProcessor& processor()
    {
        // Kept for the whole run; its timers and the shared library live as long as the process.
        static auto* instance = new SorvaneProcessor (fuzz::makeSilentSynthDevices());
        return *instance;
    }

    juce::MemoryBlock saved (SorvaneProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuce();
    processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& p = processor();
    p.setStateInformation (data, (int) size);

    const auto first = saved (p);
    p.setStateInformation (first.getData(), (int) first.getSize());
    fuzz::require (saved (p) == first, "a restored state saves differently the second time");

    fuzz::deliverPendingMessages();
    return 0;
}
