#pragma once

#include "mmod/RingOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mmod
{
    /** The pill of one modulation source: dragged onto a knob to modulate it, and while hovered it keeps only
        its source's rings bright. Message thread only. */
    class ModHandle : public juce::Component,
                      public juce::SettableTooltipClient
    {
    public:
        ModHandle (int source, const juce::String& label);
        ~ModHandle() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** The image that follows the mouse while the handle is dragged: the source's full name on its colour. */
        juce::Image makeDragImage() const;

        // Set once the editor has made the overlay; the editor deletes the overlay before the handles, so the
        // handle never reaches a deleted one.
        juce::Component::SafePointer<RingOverlay> overlay;

        const int source;
        const juce::String label;

    private:
        bool hover = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModHandle)
    };
} // namespace mmod
