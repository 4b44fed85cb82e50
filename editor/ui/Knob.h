#pragma once

#include "ui/Bound.h"
#include "ui/DragDescriptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /**
        The rotary control of a numeric parameter: dragged, scrolled or reset with the mouse, showing its value
        while hovered, and the place where a modulation source is dropped to add a route. Message thread only.
    */
    class Knob : public juce::Component,
                 public Bound,
                 public juce::SettableTooltipClient,
                 public juce::DragAndDropTarget
    {
    public:
        /** An unknown id binds the knob to the first parameter. The creator sets the bounds. */
        Knob (SorvaneProcessor& processor, const juce::String& paramId);
        ~Knob() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;

        void refresh() override;

        bool isInterestedInDragSource (const SourceDetails&) override;
        void itemDragEnter (const SourceDetails&) override;
        void itemDragExit (const SourceDetails&) override;
        void itemDropped (const SourceDetails&) override;

        const ParamDef& getParamDef() const { return def(); }
        int getCurrentValue() const { return currentValue(); }
        bool isDropHighlighted() const { return dropHighlight; }

    private:
        void resetToDefault();

        int lastValue = -99999;
        bool hover = false;
        bool dragging = false;
        bool dropHighlight = false;
        double dragValue = 0.0;
        juce::Point<float> lastMousePos;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
    };
} // namespace ui
