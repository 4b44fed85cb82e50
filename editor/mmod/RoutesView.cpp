#include "mmod/RoutesView.h"

#include "SorvaneProcessor.h"
#include "mmod/RingOverlay.h"

namespace mmod
{
    RoutesView::RoutesView (SorvaneProcessor& p) : processor (p)
    {
        juce::ignoreUnused (processor);
    }

    RoutesView::~RoutesView() = default;

    void RoutesView::rebuild() {}

    void RoutesView::setHandlesOverlay (RingOverlay*) {}
} // namespace mmod
