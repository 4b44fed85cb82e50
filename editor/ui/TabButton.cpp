/*
 * Handles a tab as three things at once: a button, a drag source for its modulation source and a
 * drop target for copies within its group. The dragged flag links the mouse methods, so one press
 * ends either as a click or as a drag. Hovering passes the source to the shared ring overlay, and
 * leaving clears it. Painting asks the processor for the current routes, so the dot is only as
 * fresh as the last repaint.
 */
#include "ui/TabButton.h"

#include "ModMatrix.h"
#include "SorvaneProcessor.h"
#include "ui/DragDescriptions.h"
#include "ui/Palette.h"

namespace ui
{
    TabButton::TabButton (const juce::String& labelText,
                          juce::uint32 tabColour,
                          int index,
                          int source,
                          juce::StringArray paramIds,
                          SorvaneProcessor& p,
                          bool isSelected,
                          const juce::String& group)
        : groupKey (group),
          selected (isSelected),
          processor (p),
          label (labelText),
          colour (tabColour),
          tabIndex (index),
          modSource (source),
          pageParamIds (std::move (paramIds))
    {
        // A negative source has no name to look up, so such a tab gets the plain copy hint
        // instead.
        setTooltip (modSource >= 0 ? sourceTooltipStart + modSourceName (modSource) : juce::String (copyTooltip));
    }

    TabButton::~TabButton() = default;

    //==============================================================================
    void TabButton::mouseEnter (const juce::MouseEvent&)
    {
        // The overlay is set after construction, so the pointer may still be null here.
        if (ringOverlay != nullptr && modSource >= 0)
            ringOverlay->setHighlightedSource (modSource);
    }

    void TabButton::mouseExit (const juce::MouseEvent&)
    {
        if (ringOverlay != nullptr)
            ringOverlay->setHighlightedSource (std::nullopt);
    }

    void TabButton::mouseDown (const juce::MouseEvent&)
    {
        dragged = false;
    }

    void TabButton::mouseUp (const juce::MouseEvent& e)
    {
        // A press that leaves the tab before its release is no click, and neither is one that
        // became a drag.
        if (! dragged && getLocalBounds().contains (e.getPosition()) && onClick != nullptr)
            onClick (tabIndex);
    }

    void TabButton::mouseDrag (const juce::MouseEvent& e)
    {
        // Tabs without a source can't be dragged. For the others, movement up to 4 pixels still
        // counts as a click.
        if (modSource < 0 || dragged || e.getDistanceFromDragStart() <= 4)
            return;

        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

        // A drag that is already running in this container must end before another one starts.
        if (container == nullptr || container->isDragAndDropActive())
            return;

        // Set only when a drag really starts, so a press that found no usable container can still
        // click.
        dragged = true;
        dragStarter() ({ *container, modDragPrefix + juce::String (modSource), this, juce::ScaledImage (makeDragImage(), 1.0), true });
    }

    juce::Image TabButton::makeDragImage() const
    {
        const auto name = modSourceName (modSource);
        const juce::Font font (14.0f, juce::Font::bold);
        // The 20 extra pixels leave about 10 on each side of the centred name: a text 41.3 wide
        // gives 42 + 20 = 62.
        const auto width = (int) std::ceil (font.getStringWidthFloat (name)) + 20;

        // The image is cleared to transparent, so the corners outside the rounded pill stay
        // see-through.
        juce::Image image (juce::Image::ARGB, width, 24, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (mmod::modSourceColour (modSource)).withAlpha ((juce::uint8) 235));
        g.fillRoundedRectangle (image.getBounds().toFloat(), 6.0f);
        g.setColour (juce::Colour (0xff000000));
        g.setFont (font);
        g.drawText (name, image.getBounds(), juce::Justification::centred, false);
        return image;
    }

    //==============================================================================
    bool TabButton::isInterestedInDragSource (const SourceDetails& details)
    {
        return isCopyDropFor (details.description.toString(), groupKey, tabIndex);
    }

    void TabButton::itemDragEnter (const SourceDetails&)
    {
        dropHighlight = true;
        repaint();
    }

    void TabButton::itemDragExit (const SourceDetails&)
    {
        dropHighlight = false;
        repaint();
    }

    void TabButton::itemDropped (const SourceDetails& details)
    {
        dropHighlight = false;
        repaint();

        // The dragged text names the instance to copy from; this tab's own index is the one to
        // copy to, whether or not the tab is selected.
        if (onCopyDrop != nullptr)
            onCopyDrop (groupKey, instanceOfDescription (details.description.toString()), tabIndex);
    }

    //==============================================================================
    bool TabButton::pageIsModulated() const
    {
        // Fetched once, before the loops, so that all the parameters of the page are checked
        // against the same routes.
        const auto routes = processor.activeRoutes (processor.currentPart);

        for (const auto& id : pageParamIds)
        {
            const auto destination = modDestinationForParam (id);

            // A negative destination marks a parameter that can't be modulated, which no route
            // needs to be compared with.
            if (destination >= 0)
                for (const auto& route : routes)
                    if (route.destination == destination)
                        return true;
        }

        return false;
    }

    void TabButton::paint (juce::Graphics& g)
    {
        const auto w = (float) getWidth();
        const auto area = getLocalBounds().toFloat().reduced (0.5f);
        const auto tabColour = juce::Colour (colour);

        if (selected || dropHighlight)
        {
            // A tab that would take the drop is filled at about a third of full strength (89 of
            // 255); a selected tab keeps its solid fill.
            g.setColour (selected ? tabColour : tabColour.withAlpha ((juce::uint8) 89));
            g.fillRoundedRectangle (area, 4.0f);
        }

        g.setColour (tabColour);
        g.drawRoundedRectangle (area, 4.0f, 1.0f);

        g.setColour (selected ? juce::Colour (Palette::inkDark) : tabColour);
        g.setFont (juce::Font (13.5f, juce::Font::bold));
        g.drawFittedText (label, getLocalBounds(), juce::Justification::centred, 1, 0.8f);

        // The selected tab has no dot, and testing that first spares it the search through the
        // routes.
        if (! selected && pageIsModulated())
        {
            g.setColour (juce::Colour (Palette::textPrimary));
            g.fillEllipse (w - 7.0f, 2.0f, 5.0f, 5.0f);
        }
    }
} // namespace ui
