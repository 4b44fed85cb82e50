#pragma once

#include "ui/Bound.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /** An on/off box with the parameter's short label; a click toggles it. Message thread only. */
    class Check : public juce::Component,
                  public Bound
    {
    public:
        Check (SorvaneProcessor& processor, const juce::String& paramId);
        ~Check() override;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        void refresh() override;

    private:
        int lastValue = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check)
    };
} // namespace ui
