/*
 * Checks the shared look and feel in two ways: by asking it for colours, fonts and label bounds,
 * and by letting it draw into an offscreen image whose pixels are then compared. Drawn buttons go
 * through buttonBackground, and colours are compared by sameColour, which allows one step per
 * channel. The look is one instance shared by all tests, so components that are given it let go of
 * it before they are destroyed.
 */
#include "Look.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
    // Alpha below 255 is stored premultiplied, so a channel may come back one step off.
    ::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected)
    {
        const auto near = [] (juce::uint8 a, juce::uint8 b)
        {
            return std::abs ((int) a - (int) b) <= 1;
        };

        // Alpha counts too, so a fill of the right hue but the wrong opacity fails: 101 to 103
        // pass for an expected 102, 104 does not.
        if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
            && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
    }

    /** The button's background as the look draws it, in an image of the button's size. */
    juce::Image buttonBackground (juce::TextButton& button, bool highlighted, bool down)
    {
        // The image starts out transparent, so a translucent fill keeps its own alpha in the pixel
        // instead of blending with a backdrop.
        juce::Image image (juce::Image::ARGB, juce::jmax (button.getWidth(), 1), button.getHeight(), true);
        juce::Graphics g (image);
        // Red is passed as the background colour on purpose: a look that used it would fail the
        // comparison with the expected fill.
        getSharedLook().drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        return image;
    }
} // namespace

TEST (Look, ColourSchemeTakesThePalette)
{
    // The expected colours are written out as ARGB values instead of read from Palette, so a
    // changed colour fails here even when the palette changed with it.
    const std::pair<int, juce::uint32> scheme[] = {
        { juce::ComboBox::backgroundColourId, 0xff191c21 },
        { juce::ComboBox::textColourId, 0xffe8ebef },
        { juce::ComboBox::outlineColourId, 0xff3f4551 },
        { juce::ComboBox::arrowColourId, 0xffa3abb5 },
        { juce::PopupMenu::backgroundColourId, 0xff22262d },
        { juce::PopupMenu::textColourId, 0xffe8ebef },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff3f4551 },
        { juce::PopupMenu::highlightedTextColourId, 0xffe8ebef },
        { juce::TextButton::buttonColourId, 0xff191c21 },
        { juce::TextButton::buttonOnColourId, 0xffe8a33d },
        { juce::TextButton::textColourOffId, 0xffe8ebef },
        { juce::TextButton::textColourOnId, 0xff0f1013 },
        { juce::TextEditor::backgroundColourId, 0xff191c21 },
        { juce::TextEditor::textColourId, 0xffe8ebef },
        { juce::TextEditor::outlineColourId, 0xff3f4551 },
        { juce::TextEditor::focusedOutlineColourId, 0xffa3abb5 },
        { juce::TextEditor::highlightColourId, 0xff3f4551 },
        { juce::CaretComponent::caretColourId, 0xffe8ebef },
        { juce::Label::textColourId, 0xffe8ebef },
        { juce::TooltipWindow::backgroundColourId, 0xff22262d },
        { juce::TooltipWindow::textColourId, 0xffe8ebef },
        { juce::TooltipWindow::outlineColourId, 0xff3f4551 },
        { juce::ScrollBar::thumbColourId, 0xff3f4551 },
        { juce::ToggleButton::textColourId, 0xffe8ebef },
        { juce::ToggleButton::tickColourId, 0xffe8a33d },
        { juce::ToggleButton::tickDisabledColourId, 0xffa3abb5 },
    };

    for (const auto& [id, argb] : scheme)
        EXPECT_TRUE (sameColour (getSharedLook().findColour (id), juce::Colour (argb))) << "colour id " << juce::String::toHexString (id);

    // Each call has to return the same object, since components keep referring to the look they
    // were given.
    EXPECT_EQ (&getSharedLook(), &getSharedLook());
}

TEST (Look, ButtonBackgrounds)
{
    const auto background = juce::Colour (Palette::controlBackground);
    const auto custom = juce::Colour (Palette::partB);

    struct Case
    {
        const char* what;
        // ownOnColour gives the button its own buttonOnColourId, which has to win over part A's
        // colour, but only while the button is toggled.
        bool toggled, ownOnColour, enabled, highlighted, down;
        juce::Colour fill;
        bool outlined;
    };

    // Down brightens the already highlighted colour, so the two steps multiply: the distance of a
    // channel to white is divided by 1.12 and then by 1.2. Disabled keeps the colour at alpha 102
    // of 255, which is 40%, and fades the fill only: the outline is still expected in its full
    // colour. A toggled button has no outline.
    const Case cases[] = {
        { "plain", false, false, true, false, false, background, true },
        { "highlighted", false, false, true, true, false, background.brighter (0.12f), true },
        { "highlighted and down", false, false, true, true, true, background.brighter (0.12f).brighter (0.2f), true },
        { "disabled", false, false, false, false, false, background.withAlpha ((juce::uint8) 102), true },
        { "toggled", true, false, true, false, false, juce::Colour (Palette::partA), false },
        { "toggled with its own colour", true, true, true, false, false, custom, false },
        { "own colour untoggled", false, true, true, false, false, background, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Declared before the button, so the button is destroyed first and leaves a parent that
        // still exists.
        juce::Component parent;
        juce::TextButton button ("X");
        parent.addAndMakeVisible (button);
        button.setLookAndFeel (&getSharedLook());
        button.setBounds (0, 0, 40, 20);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::red); // never used for the fill
        if (c.ownOnColour)
            button.setColour (juce::TextButton::buttonOnColourId, custom);
        parent.setEnabled (c.enabled); // a disabled ancestor disables the button

        const auto image = buttonBackground (button, c.highlighted, c.down);
        EXPECT_TRUE (sameColour (image.getPixelAt (20, 10), c.fill));
        // AssertionResult converts to bool, so this checks both directions: the top edge shows the
        // outline colour where c.outlined is true, and must not where it is false.
        EXPECT_EQ (sameColour (image.getPixelAt (20, 0), juce::Colour (Palette::outline)) == ::testing::AssertionSuccess(), c.outlined);

        button.setLookAndFeel (nullptr);
    }
}

TEST (Look, ComboBoxFlatWithAnArrow)
{
    juce::ComboBox box;
    box.setLookAndFeel (&getSharedLook());
    box.setBounds (0, 0, 120, 26);

    juce::Image image (juce::Image::ARGB, 120, 26, true);
    {
        // The inner scope ends the graphics context before the pixels are read.
        juce::Graphics g (image);
        // The box is drawn as pressed, with its button area from x 90 to 120; the background still
        // has to be the plain flat one.
        getSharedLook().drawComboBox (g, 120, 26, true, 90, 0, 30, 26, box);
    }

    EXPECT_TRUE (sameColour (image.getPixelAt (40, 13), juce::Colour (Palette::controlBackground)));
    EXPECT_TRUE (sameColour (image.getPixelAt (40, 0), juce::Colour (Palette::outline)));
    EXPECT_TRUE (sameColour (image.getPixelAt (110, 12), juce::Colour (Palette::textSecondary))); // inside the arrow
    EXPECT_TRUE (sameColour (image.getPixelAt (110, 16), juce::Colour (Palette::controlBackground))); // below its tip

    juce::Label label;
    getSharedLook().positionComboBoxText (box, label);
    // The text ends at 4 + 102 = 106, so it stays clear of the arrow sampled at x 110.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 0, 102, 26));
    EXPECT_EQ (label.getFont(), getSharedLook().getComboBoxFont (box));

    box.setLookAndFeel (nullptr);
}

TEST (Look, Fonts)
{
    juce::TextButton button;
    // The box is never given a size, so a font height scaled from the box's height would come out
    // as 0 instead of 15.5.
    juce::ComboBox box;
    auto& look = getSharedLook();

    struct Case
    {
        juce::Font font;
        float height;
        bool bold;
    };

    const Case cases[] = {
        { look.getTextButtonFont (button, 26), 14.5f, true },
        { look.getPopupMenuFont(), 16.0f, false },
        { look.getComboBoxFont (box), 15.5f, false },
    };

    for (const auto& c : cases)
    {
        // Exact comparison works because 14.5, 16 and 15.5 have exact float values.
        EXPECT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.isBold(), c.bold);
        EXPECT_EQ (c.font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }
}
