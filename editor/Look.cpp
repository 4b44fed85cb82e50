/*
 * Gives the standard JUCE controls one flat style: the constructor fills in the colour ids, and
 * the overrides draw buttons and combo boxes and fix their fonts. Colours looked up with
 * findColour can still be overridden on a single control, while those taken straight from Palette
 * cannot. Text placement and drawing depend on each other: the combo box label leaves space for
 * the arrow, and the wide button label keeps clear of the outline.
 */
#include "Look.h"

#include "ui/Palette.h"

Look::Look()
{
    // Colour ids not listed here keep the values set by the LookAndFeel_V4 constructor, which has
    // already run.
    const std::pair<int, juce::uint32> scheme[] = {
        { juce::ComboBox::backgroundColourId, Palette::controlBackground },
        { juce::ComboBox::textColourId, Palette::textPrimary },
        { juce::ComboBox::outlineColourId, Palette::outline },
        { juce::ComboBox::arrowColourId, Palette::textSecondary },
        { juce::PopupMenu::backgroundColourId, Palette::panelBackground },
        { juce::PopupMenu::textColourId, Palette::textPrimary },
        { juce::PopupMenu::highlightedBackgroundColourId, Palette::outline },
        { juce::PopupMenu::highlightedTextColourId, Palette::textPrimary },
        { juce::TextButton::buttonColourId, Palette::controlBackground },
        { juce::TextButton::buttonOnColourId, Palette::partA },
        { juce::TextButton::textColourOffId, Palette::textPrimary },
        { juce::TextButton::textColourOnId, Palette::inkDark },
        { juce::TextEditor::backgroundColourId, Palette::controlBackground },
        { juce::TextEditor::textColourId, Palette::textPrimary },
        { juce::TextEditor::outlineColourId, Palette::outline },
        { juce::TextEditor::focusedOutlineColourId, Palette::textSecondary },
        { juce::TextEditor::highlightColourId, Palette::outline },
        { juce::CaretComponent::caretColourId, Palette::textPrimary },
        { juce::Label::textColourId, Palette::textPrimary },
        { juce::TooltipWindow::backgroundColourId, Palette::panelBackground },
        { juce::TooltipWindow::textColourId, Palette::textPrimary },
        { juce::TooltipWindow::outlineColourId, Palette::outline },
        { juce::ScrollBar::thumbColourId, Palette::outline },
        { juce::ToggleButton::textColourId, Palette::textPrimary },
        { juce::ToggleButton::tickColourId, Palette::partA },
        { juce::ToggleButton::tickDisabledColourId, Palette::textSecondary },
    };

    for (const auto& [id, argb] : scheme)
        setColour (id, juce::Colour (argb));
}

void Look::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    // Half a pixel in, so the one-pixel outline is centred on the middle of the pixels and stays
    // sharp within the button's bounds.
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const auto toggled = button.getToggleState();

    // The suggested colour is ignored on purpose: only a toggled button takes a colour of its own (the part
    // buttons), every other button is the flat control background.
    auto colour = toggled ? button.findColour (juce::TextButton::buttonOnColourId) : juce::Colour (Palette::controlBackground);

    if (highlighted)
        colour = colour.brighter (0.12f);
    if (down)
        colour = colour.brighter (0.2f);
    // 102 of 255 is 40% opacity. The cast picks the byte overload of withAlpha rather than the
    // float one, which takes 0 to 1.
    if (! button.isEnabled())
        colour = colour.withAlpha ((juce::uint8) 102);

    g.setColour (colour);
    g.fillRoundedRectangle (area, 3.0f);

    if (! toggled)
    {
        g.setColour (juce::Colour (Palette::outline));
        g.drawRoundedRectangle (area, 3.0f, 1.0f);
    }
}

const juce::Identifier Look::wideLabel { "wideLabel" };

void Look::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    // A button without the property yields a void var, which converts to false, so ordinary
    // buttons keep JUCE's own text drawing.
    if (! button.getProperties()[wideLabel])
        return LookAndFeel_V4::drawButtonText (g, button, highlighted, down);

    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (button.getButtonText(), wideLabelArea (button), juce::Justification::centred, 1);
}

// A 34 by 26 button gives a label area of 30 by 18: 0.3 of 26 rounds to 8, which is capped at 4 a
// side. On very low buttons the cap no longer applies: a height of 10 gives 3.
juce::Rectangle<int> Look::wideLabelArea (const juce::TextButton& button)
{
    // JUCE's side insets grow with the height, to 8 pixels a side at a librarian row's: its 34-pixel button kept
    // 18 for "SYX" in the bold button font and drew "...". Beside the label there is no corner, only the outline.
    return button.getLocalBounds().reduced (2, juce::jmin (4, button.proportionOfHeight (0.3f)));
}

// The height is ignored, so labels do not scale with the button; drawButtonText takes its font
// from here too.
juce::Font Look::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (14.5f, juce::Font::bold);
}

juce::Font Look::getPopupMenuFont()
{
    return juce::Font (16.0f, juce::Font::plain);
}

void Look::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (0.5f);
    const auto fill = juce::Colour (Palette::controlBackground);

    // Passing true counts the child label as part of the box. The label covers most of the width,
    // so without this the hover tint would vanish over the text.
    g.setColour (box.isMouseOver (true) ? fill.brighter (0.12f) : fill);
    g.fillRoundedRectangle (area, 3.0f);

    g.setColour (juce::Colour (Palette::outline));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    const auto w = (float) width;
    const auto midY = (float) height * 0.5f;
    juce::Path arrow;
    arrow.addTriangle (w - 13.5f, midY - 2.0f, w - 6.5f, midY - 2.0f, w - 10.0f, midY + 2.5f);

    g.setColour (juce::Colour (Palette::textSecondary));
    g.fillPath (arrow);
}

juce::Font Look::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (15.5f, juce::Font::plain);
}

void Look::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label ends at width - 14 and the arrow from drawComboBox starts at width - 13.5, so text
    // cannot run under it. In a box 100 wide the label spans 4 to 86 and the arrow 86.5 to 93.5.
    label.setBounds (4, 0, box.getWidth() - 18, box.getHeight());
    label.setFont (getComboBoxFont (box));
}

Look& getSharedLook()
{
    // Destroyed at process exit, after every editor: a LookAndFeel's destructor touches neither the message
    // manager nor the desktop, so outliving JUCE's shutdown is safe.
    static Look look;
    return look;
}
