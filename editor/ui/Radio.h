#pragma once

#include "ui/Bound.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /** The choices of a short choice list side by side as segments; a click picks one. Message thread only. */
    class Radio : public juce::Component,
                  public Bound
    {
    public:
        /** The parameter must have a choice list; an unknown id binds the first parameter. */
        Radio (SorvaneProcessor& processor, const juce::String& paramId);
        ~Radio() override;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        void refresh() override;

    private:
        int lastValue = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Radio)
    };
} // namespace ui
