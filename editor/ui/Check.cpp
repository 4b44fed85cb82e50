/*
 * Draws one parameter as a tick box and flips it on a press. The press only writes to the
 * processor; the new state shows once refresh finds that the value differs from lastValue and
 * repaints. Painting reads the processor again and does not use lastValue.
 */
#include "ui/Check.h"

#include "ui/Palette.h"

namespace ui
{
    Check::Check (SorvaneProcessor& p, const juce::String& paramId)
        : Bound (p, findParam (paramId.toRawUTF8()))
    {
    }

    Check::~Check() = default;

    void Check::refresh()
    {
        if (changedValue (lastValue))
            repaint();
    }

    void Check::mouseDown (const juce::MouseEvent&)
    {
        // Any value above 0 counts as on, so a stored 5 goes to 0, and 0 goes to 1.
        setValue (currentValue() <= 0 ? 1 : 0);
    }

    void Check::paint (juce::Graphics& g)
    {
        const auto on = currentValue() > 0;
        // The integer division keeps the box on whole pixels: a height of 25 gives 5, not 5.5.
        const auto y0 = (float) ((getHeight() - 14) / 2);
        const juce::Rectangle<float> box (1.0f, y0, 14.0f, 14.0f);

        g.setColour (juce::Colour (on ? Palette::valueColour : Palette::controlBackground));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colour (on ? Palette::valueColour : Palette::outline));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);

        if (on)
        {
            juce::Path tick;
            tick.startNewSubPath (4.5f, y0 + 7.0f);
            tick.lineTo (7.0f, y0 + 10.5f);
            tick.lineTo (12.0f, y0 + 3.5f);
            g.setColour (juce::Colour (Palette::inkDark));
            g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }

        g.setColour (juce::Colour (Palette::textPrimary));
        g.setFont (juce::Font (15.0f, juce::Font::plain));
        g.drawFittedText (juce::String (juce::CharPointer_UTF8 (def().shortName)), 22, 0, getWidth() - 22, getHeight(), juce::Justification::centredLeft, 1);
    }
} // namespace ui
