/*
 * Paints a titled panel and turns mouse action on its header into either a click or the start of a
 * copy drag. A press sets headerPressed and clears dragStarted; moving far enough sets
 * dragStarted, and the release reports a click only if no drag began. The drag carries the key and
 * instance as text, which the section it is dropped on reads back and passes to its owner through
 * onCopyDrop. No copying is done here: both outcomes go to the owner's callbacks.
 */
#include "ui/Section.h"

#include "ui/DragDescriptions.h"

namespace ui
{
    Section::Section (const juce::String& titleText, bool large, const juce::String& clipKey, int clipInstance, bool canDrag)
        : title (titleText),
          key (clipKey),
          instance (clipInstance),
          largeHeader (large),
          draggable (canDrag)
    {
        // Without a key there is no clipboard to open, so the section gets no tooltip and
        // mouseDown() never arms the header.
        if (key.isNotEmpty())
            setTooltip (draggable ? dragAndClickTooltip : clickTooltip);
    }

    Section::~Section() = default;

    //==============================================================================
    void Section::mouseDown (const juce::MouseEvent& e)
    {
        dragStarted = false;
        // Only a press that begins in the header counts; mouseDrag() and mouseUp() both rely on
        // this flag instead of testing the start again.
        headerPressed = e.y < headerHeight() && key.isNotEmpty();

        // The clipboard icon brightens while the header is held.
        if (headerPressed)
            repaint();
    }

    void Section::mouseDrag (const juce::MouseEvent& e)
    {
        // The first 3 pixels of movement are ignored, so a slightly shaky click stays a click.
        if (! headerPressed || ! draggable || dragStarted || e.getDistanceFromDragStart() <= 3)
            return;

        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

        if (container == nullptr)
            return;

        // Set only once a container is found: without one the gesture can still end as a click.
        // From here on, further mouse moves start no second drag and the release isn't reported as
        // a click.
        dragStarted = true;
        // Key "env" with instance 2 gives the prefix followed by "env:2". The instance is read
        // now, so a tabbed section sends the tab shown when the drag starts.
        dragStarter() ({ *container, clipDragPrefix + key + ":" + juce::String (instance), this, juce::ScaledImage(), false });
    }

    void Section::mouseUp (const juce::MouseEvent& e)
    {
        // Like a button: a press that leaves the header before its release is no click.
        const auto releasedInHeader = juce::Rectangle<int> (0, 0, getWidth(), headerHeight()).contains (e.getPosition());

        if (headerPressed && ! dragStarted && releasedInHeader && onClick != nullptr)
            onClick (key, instance);

        headerPressed = false;
        repaint();
    }

    //==============================================================================
    bool Section::isInterestedInDragSource (const SourceDetails& details)
    {
        return isCopyDropFor (details.description.toString(), key, instance);
    }

    void Section::itemDragEnter (const SourceDetails&)
    {
        dropHighlight = true;
        repaint();
    }

    void Section::itemDragExit (const SourceDetails&)
    {
        dropHighlight = false;
        repaint();
    }

    void Section::itemDropped (const SourceDetails& details)
    {
        dropHighlight = false;
        repaint();

        // The source instance comes from the dragged text, the target is this section's current
        // one. The key is the same for both, as the owner gets only one.
        if (onCopyDrop != nullptr)
            onCopyDrop (key, instanceOfDescription (details.description.toString()), instance);
    }

    //==============================================================================
    juce::Font Section::titleFont() const
    {
        return juce::Font (largeHeader ? 16.5f : 15.0f, juce::Font::bold).withExtraKerningFactor (0.08f);
    }

    void Section::paint (juce::Graphics& g)
    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        // A section lower than its header centres the title, accent bar and icon in the height it
        // really has.
        const auto hh = juce::jmin (h, (float) headerHeight());

        if (largeHeader)
        {
            g.setColour (juce::Colour (Palette::panelBackground));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);
            g.setColour (juce::Colour (Palette::panelOutline));
            g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 8.0f, 1.0f);
        }
        else
        {
            g.setColour (juce::Colour (Palette::panelAlt).withAlpha ((juce::uint8) 153));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
        }

        g.setColour (juce::Colour (accent));
        g.fillRoundedRectangle (12.0f, hh * 0.5f - 7.0f, 4.0f, 14.0f, 2.0f);

        const auto font = titleFont();
        const auto shownTitle = title.toUpperCase();
        g.setFont (font);
        g.drawText (shownTitle, juce::Rectangle<float> (24.0f, 0.0f, w - 24.0f, hh), juce::Justification::centredLeft, true);

        if (key.isEmpty())
            return;

        // The icon follows the title, so its place is measured with the same font and upper-case
        // text that were drawn. A title 80.3 wide gives 24 + 81 + 8 = 113.
        const auto x0 = 24.0f + std::ceil (font.getStringWidthFloat (shownTitle)) + 8.0f;
        const auto y0 = hh * 0.5f - 5.0f;
        g.setColour (juce::Colour (Palette::textSecondary).withAlpha ((juce::uint8) (headerPressed ? 255 : 153)));
        g.drawRoundedRectangle (x0, y0, 8.0f, 10.0f, 1.5f, 1.2f);
        g.fillRect (x0 + 2.0f, y0 - 1.5f, 4.0f, 3.0f);
    }

    void Section::paintOverChildren (juce::Graphics& g)
    {
        // The frame is drawn after the children, because controls filling the panel would cover it
        // if paint() drew it.
        if (! dropHighlight)
            return;

        g.setColour (juce::Colour (accent));
        g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f), juce::jmax ((float) getHeight() - 2.0f, 0.0f), 8.0f, 2.0f);
    }
} // namespace ui
