#include "EditorRig.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
    void expectColourNear (juce::Colour actual, juce::uint32 expected, int tolerance = 3)
    {
        const auto e = juce::Colour (expected);
        EXPECT_NEAR (actual.getRed(), e.getRed(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getGreen(), e.getGreen(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getBlue(), e.getBlue(), tolerance) << actual.toDisplayString (true);
    }
} // namespace

// At 1280 pixels wide one design pixel is one window pixel.
TEST (EditorRender, BackgroundSelectedPartAndSectionAccentsAreWhereTheDesignPutsThem)
{
    EditorRig rig;
    rig.editor->selectPart (1);
    rig.editor->setAdvancedVisible (false, 1280);
    ASSERT_EQ (rig.editor->getHeight(), 794);

    const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f);

    // The gradient runs from the window's top colour to the dark ink at its bottom edge.
    expectColourNear (image.getPixelAt (4, 1), Palette::windowTop);
    expectColourNear (image.getPixelAt (4, 792), Palette::inkDark);

    // Part B's button is filled with B's colour, A's is not.
    expectColourNear (image.getPixelAt (800, 32), Palette::partB);
    expectColourNear (image.getPixelAt (764, 32), Palette::controlBackground);

    // Accent bars of the oscillator, filter and LFO sections (page y + 52).
    expectColourNear (image.getPixelAt (630, 67), Palette::accentOscillator);
    expectColourNear (image.getPixelAt (30, 313), Palette::accentFilter);
    expectColourNear (image.getPixelAt (450, 569), Palette::accentLfo);
}
