#pragma once

#include "ui/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
    /**
        A titled, rounded panel around a group of controls. A section with a clipboard key opens its clipboard
        when the header is clicked, accepts "clip:" drops of other instances of its key and, when draggable,
        is dragged by its header as one. Message thread only.
    */
    class Section : public juce::Component,
                    public juce::DragAndDropTarget,
                    public juce::SettableTooltipClient
    {
    public:
        /** The tooltips of a section with a clipboard. */
        static constexpr const char* dragAndClickTooltip = "Drag to copy to another section, click to open clipboard";
        static constexpr const char* clickTooltip = "Click to open clipboard";

        Section (const juce::String& title, bool largeHeader, const juce::String& key, int instance, bool draggable);
        ~Section() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;

        bool isInterestedInDragSource (const SourceDetails&) override;
        void itemDragEnter (const SourceDetails&) override;
        void itemDragExit (const SourceDetails&) override;
        void itemDropped (const SourceDetails&) override;

        /** Header height for this section's style. */
        int headerHeight() const { return largeHeader ? 30 : 24; }

        std::function<void (const juce::String& key, int instance)> onClick;
        std::function<void (const juce::String& key, int fromInstance, int toInstance)> onCopyDrop;

        juce::uint32 accent = Palette::accentDefault;
        juce::String title;
        juce::String key; // empty: no clipboard
        int instance; // for a tabbed section, the shown tab
        bool largeHeader;
        bool draggable;

        bool isDropHighlighted() const { return dropHighlight; }

    private:
        juce::Font titleFont() const;

        bool dropHighlight = false;
        bool dragStarted = false;
        bool headerPressed = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
    };
} // namespace ui
