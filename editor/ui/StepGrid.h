#pragma once

#include "ui/Bound.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace ui
{
    /**
        Sixteen step parameters edited at once as 16 columns by one row per value. Bound to the arpeggiator
        length ("ale"), which dims the steps past the end. Message thread only.
    */
    class StepGrid : public juce::Component,
                     public Bound,
                     public juce::SettableTooltipClient
    {
    public:
        /** idPrefix + "01" .. "16" name the steps; rows are the captions of the values, value 0 first. */
        StepGrid (SorvaneProcessor& processor, const juce::String& idPrefix, juce::StringArray rows, juce::uint32 colour);
        ~StepGrid() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        void refresh() override;

        /** Sets the step under a local position to the value of the row there. */
        void setStepAt (juce::Point<float> position);

        std::array<int, 16> stepParams {};
        juce::StringArray rows;
        juce::uint32 colour;

    private:
        std::array<int, 17> shownValues; // the step length and the sixteen steps as last painted; -1 before that

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepGrid)
    };
} // namespace ui
