#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SorvaneProcessor;

namespace mmod
{
    class RingOverlay;

    /** The current part's modulation routes, listed and edited. */
    class RoutesView : public juce::Component
    {
    public:
        explicit RoutesView (SorvaneProcessor&);
        ~RoutesView() override;

        /** Re-reads the matrix and recreates the rows. */
        void rebuild();

        /** The overlay whose rings the source handles highlight. */
        void setHandlesOverlay (RingOverlay* overlay);

    private:
        SorvaneProcessor& processor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutesView)
    };
} // namespace mmod
