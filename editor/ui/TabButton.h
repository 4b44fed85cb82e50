#pragma once

#include "ui/EditorLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SorvaneProcessor;

namespace ui
{
    /**
        One tab of a tabbed section. A click shows its page; it accepts "clip:" drops of other tabs of its
        group; a tab that stands for a modulation source is dragged onto knobs as one, brightens that source's
        rings while hovered, and shows a dot while a parameter of its page is modulated. Message thread only.
    */
    class TabButton : public juce::Component,
                      public juce::DragAndDropTarget,
                      public juce::SettableTooltipClient
    {
    public:
        static constexpr const char* copyTooltip = "Click to show. Drop a section title here to copy it";
        static constexpr const char* sourceTooltipStart = "Click to show, drag onto a knob to modulate with ";

        /** modSource: -1 when the tab stands for no source. groupKey: the key whose copies the tab takes;
            empty for none. */
        TabButton (const juce::String& label,
                   juce::uint32 colour,
                   int tabIndex,
                   int modSource,
                   juce::StringArray pageParamIds,
                   SorvaneProcessor& processor,
                   bool selected,
                   const juce::String& groupKey);
        ~TabButton() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        bool isInterestedInDragSource (const SourceDetails&) override;
        void itemDragEnter (const SourceDetails&) override;
        void itemDragExit (const SourceDetails&) override;
        void itemDropped (const SourceDetails&) override;

        /** The pill that follows the mouse while the tab's source is dragged. */
        juce::Image makeDragImage() const;

        /** True when the route dot is to be drawn: a parameter of the page is modulated in the current part. */
        bool pageIsModulated() const;

        std::function<void (int tabIndex)> onClick;
        std::function<void (const juce::String& key, int fromInstance, int toTab)> onCopyDrop;

        juce::String groupKey;
        bool selected; // set by the owner, which repaints
        SourceHighlighter* ringOverlay = nullptr; // set by the editor once the overlay exists
        SorvaneProcessor& processor;
        juce::String label;
        juce::uint32 colour;
        int tabIndex;
        int modSource;
        juce::StringArray pageParamIds;

        bool isDropHighlighted() const { return dropHighlight; }

    private:
        bool dragged = false;
        bool dropHighlight = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabButton)
    };
} // namespace ui
