#include "mmod/RingOverlay.h"

#include "SorvaneProcessor.h"

namespace mmod
{
    RingOverlay::RingOverlay (SorvaneProcessor& p) : processor (p)
    {
        juce::ignoreUnused (processor);
        setInterceptsMouseClicks (false, false);
    }

    RingOverlay::~RingOverlay() = default;

    void RingOverlay::addTarget (Target target)
    {
        targets.push_back (std::move (target));
    }

    void RingOverlay::setHighlightedSource (std::optional<int> source)
    {
        highlightedSource = source;
    }

    // Until rings are drawn, every click and drop goes through to the page below.
    bool RingOverlay::hitTest (int, int)
    {
        return false;
    }

    void RingOverlay::timerCallback() {}
} // namespace mmod
