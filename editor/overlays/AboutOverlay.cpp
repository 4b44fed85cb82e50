/*
 * Draws a centred information panel over the dimmed editor and tells a press on its link from a
 * press anywhere else. The geometry is worked out from the current size on each use, so painting,
 * hovering and clicking share panelBounds() and linkZone() and nothing has to be updated on a
 * resize. The only state that changes is linkHovered, set by mouseMove() and read by paint() for
 * the link's colour.
 */
#include "overlays/AboutOverlay.h"

#include "Dialogs.h"
#include "ProductIdentity.h"
#include "ui/Palette.h"

namespace
{
    constexpr auto panelWidth = 520.0f;
    constexpr auto panelHeight = 284.0f;
} // namespace

AboutOverlay::AboutOverlay (std::function<void()> close) : onClose (std::move (close)) {}

AboutOverlay::~AboutOverlay() = default;

juce::Rectangle<float> AboutOverlay::panelBounds() const
{
    return { ((float) getWidth() - panelWidth) / 2.0f, ((float) getHeight() - panelHeight) / 2.0f, panelWidth, panelHeight };
}

// Must cover the line that paint() draws at offset 172 with height 26. It is centred, with 170
// pixels on either side of its 180. In an overlay of 1000 by 700 the panel starts at 240, 208 and
// the zone at 410, 380.
juce::Rectangle<float> AboutOverlay::linkZone() const
{
    const auto panel = panelBounds();
    return { panel.getX() + 170.0f, panel.getY() + 172.0f, 180.0f, 26.0f };
}

void AboutOverlay::mouseMove (const juce::MouseEvent& event)
{
    const auto hovered = linkZone().contains (event.position);

    if (hovered != linkHovered)
    {
        linkHovered = hovered;
        setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void AboutOverlay::mouseDown (const juce::MouseEvent& event)
{
    if (linkZone().contains (event.position))
        Dialogs::openInBrowser (juce::URL (ProductIdentity::makerWebAddress));
    else if (onClose)
        onClose();
}

// The offset counts down from the panel's top, and the text is centred over the full panel width.
void AboutOverlay::drawLine (juce::Graphics& g, const juce::String& text, float offset, float lineHeight, float fontSize, bool bold, juce::Colour colour) const
{
    const auto panel = panelBounds();
    g.setColour (colour);
    g.setFont (juce::Font (fontSize, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, juce::Rectangle<float> (panel.getX(), panel.getY() + offset, panelWidth, lineHeight), juce::Justification::centred, true);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x99000000));

    const auto panel = panelBounds();
    g.setColour (juce::Colour (Palette::panelBackground));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (Palette::panelOutline));
    g.drawRoundedRectangle (panel, 10.0f, 1.5f);

    const juce::Colour primary (Palette::textPrimary), secondary (Palette::textSecondary);

    // Each line is offset, height, font size. Offset plus height has to stay below the next
    // offset; the last line ends at 246 + 18 = 264, 20 pixels above the panel's bottom edge.
    drawLine (g, ProductIdentity::name.toUpperCase(), 28, 34, 28, true, primary);
    drawLine (g, "Version " + ProductIdentity::version, 64, 20, 15, false, secondary);
    drawLine (g, description, 102, 22, 16, false, primary);
    drawLine (g, ProductIdentity::makerCredit, 140, 22, 15, false, primary);
    drawLine (g, ProductIdentity::makerWebAddress, 172, 26, 16, true, linkHovered ? primary : juce::Colour (Palette::valueColour));
    drawLine (g, disclaimer, 214, 20, 13, false, secondary);
    drawLine (g, closeHint, 246, 18, 12, false, secondary.withAlpha ((juce::uint8) 153));
}
