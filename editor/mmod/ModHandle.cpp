/*
 * Turns a mouse drag on a source's pill into a drag-and-drop operation, and a hover into a
 * highlight on the ring overlay. The drag carries a text made of a shared prefix and the source
 * number, and RingOverlay recognises a modulation drag by that prefix. Hovering sets state in two
 * places, the pill's own fill and the overlay's highlighted source, and leaving resets both.
 */
#include "mmod/ModHandle.h"

#include "ModMatrix.h"
#include "mmod/ModTexts.h"
#include "ui/DragDescriptions.h"
#include "ui/Palette.h"

namespace mmod
{
    namespace
    {
        // Shorter moves are clicks that wobble, not drags.
        constexpr int dragThreshold = 4;
    } // namespace

    ModHandle::ModHandle (int sourceNumber, const juce::String& labelText)
        : source (sourceNumber), label (labelText)
    {
        setTooltip (ModTexts::handleTooltip + modSourceName (source));
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    }

    ModHandle::~ModHandle() = default;

    void ModHandle::mouseEnter (const juce::MouseEvent&)
    {
        hover = true;
        repaint();

        // The pointer is null until an overlay is assigned and again once that overlay is deleted;
        // the pill still lights up without one.
        if (overlay != nullptr)
            overlay->setHighlightedSource (source);
    }

    void ModHandle::mouseExit (const juce::MouseEvent&)
    {
        hover = false;
        repaint();

        // An empty source lifts the dimming from the other sources' rings.
        if (overlay != nullptr)
            overlay->setHighlightedSource (std::nullopt);
    }

    void ModHandle::mouseDrag (const juce::MouseEvent& e)
    {
        if (e.getDistanceFromDragStart() < dragThreshold)
            return;

        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

        // Mouse drags keep arriving while the button is down, so an active drag must end the call
        // here or each move would start another.
        if (container == nullptr || container->isDragAndDropActive())
            return;

        ui::dragStarter() ({ *container,
                             juce::String (ui::modDragPrefix) + juce::String (source),
                             this,
                             juce::ScaledImage (makeDragImage(), 1.0),
                             true });
    }

    juce::Image ModHandle::makeDragImage() const
    {
        const auto name = modSourceName (source);
        const juce::Font font (14.0f, juce::Font::bold);
        // Rounding up and adding 20 leaves about 10 px on either side of the name.
        const auto width = (int) std::ceil (font.getStringWidthFloat (name)) + 20;

        // The image starts fully transparent, so the corners outside the rounded rectangle stay
        // see-through.
        juce::Image image (juce::Image::ARGB, width, 24, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (modSourceColour (source)).withAlpha ((juce::uint8) 235));
        g.fillRoundedRectangle (image.getBounds().toFloat(), 6.0f);
        g.setColour (juce::Colour (0xff000000));
        g.setFont (font);
        g.drawText (name, image.getBounds(), juce::Justification::centred);
        return image;
    }

    void ModHandle::paint (juce::Graphics& g)
    {
        // The 1 px inset leaves room for the outline, and jmax keeps the size from going negative
        // on a component narrower or lower than 2 px.
        const auto inner = juce::Rectangle<int> (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2)).toFloat();
        const juce::Colour colour (modSourceColour (source));

        g.setColour (colour.withAlpha ((juce::uint8) (hover ? 102 : 46)));
        g.fillRoundedRectangle (inner, 4.0f);
        g.setColour (colour.withAlpha ((juce::uint8) 178));
        g.drawRoundedRectangle (inner, 4.0f, 1.0f);

        g.setColour (juce::Colour (Palette::textPrimary));
        g.setFont (juce::Font (13.0f, juce::Font::bold));
        g.drawFittedText (label, getLocalBounds(), juce::Justification::centred, 1, 0.7f);
    }
} // namespace mmod
