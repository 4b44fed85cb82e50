#pragma once

#include "ui/EditorLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class SorvaneProcessor;

namespace mmod
{
    /** Rings around every modulated knob of the editor page, drawn above the page. */
    class RingOverlay : public juce::Component,
                        public ui::SourceHighlighter,
                        private juce::Timer
    {
    public:
        /** One knob that can show rings, and how to find its dial. */
        struct Target
        {
            juce::Component* knob = nullptr;
            int destination = -1;
            std::function<float()> valueAngle;
            std::function<float()> radius;
            std::function<juce::Point<float>()> centre;
            float startAngle = -2.4434612f;
            float endAngle = 2.4434612f;
        };

        explicit RingOverlay (SorvaneProcessor&);
        ~RingOverlay() override;

        void addTarget (Target target);
        void setHighlightedSource (std::optional<int> source) override;

        bool hitTest (int x, int y) override;

    private:
        void timerCallback() override;

        SorvaneProcessor& processor;
        std::vector<Target> targets;
        std::optional<int> highlightedSource;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingOverlay)
    };
} // namespace mmod
