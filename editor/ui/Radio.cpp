/*
 * Draws a parameter's choices as a row of equally wide rounded segments and turns a press into the
 * choice under it. A press only hands its index to setValue(), while painting reads currentValue()
 * afresh for every segment. The repaint asked for here comes from refresh(), so a change of value
 * shows once that has run.
 */
#include "ui/Radio.h"

#include "ui/Palette.h"

namespace ui
{
    Radio::Radio (SorvaneProcessor& p, const juce::String& paramId)
        : Bound (p, findParam (paramId.toRawUTF8()))
    {
    }

    Radio::~Radio() = default;

    void Radio::refresh()
    {
        if (changedValue (lastValue))
            repaint();
    }

    void Radio::mouseDown (const juce::MouseEvent& e)
    {
        const auto n = def().choices != nullptr ? def().choices->size() : 0;

        if (n == 0 || getWidth() <= 0)
            return;

        // With 4 choices in a width of 200, x = 130 gives 4 * 130 / 200 = 2.6, so index 2. At x =
        // 200 the result is 4, one past the last choice, which the clamp below brings back to 3.
        const auto segment = (int) ((float) n * e.position.x / (float) getWidth());
        setValue (juce::jlimit (0, n - 1, segment));
    }

    void Radio::paint (juce::Graphics& g)
    {
        const auto* choices = def().choices;
        const auto n = choices != nullptr ? choices->size() : 0;

        if (n == 0)
            return;

        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        const auto sw = w / (float) n;

        for (int i = 0; i < n; ++i)
        {
            // Neighbours stand 2 pixels apart, and jmax keeps a very narrow segment from getting a
            // negative size.
            const juce::Rectangle<float> area ((float) i * sw + 1.0f, 0.5f, juce::jmax (sw - 2.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
            const auto selected = i == currentValue();

            g.setColour (juce::Colour (selected ? Palette::valueColour : Palette::controlBackground));
            g.fillRoundedRectangle (area, 3.0f);

            if (! selected)
            {
                g.setColour (juce::Colour (Palette::outline));
                g.drawRoundedRectangle (area, 3.0f, 1.0f);
            }

            g.setColour (juce::Colour (selected ? Palette::inkDark : Palette::textPrimary));
            g.setFont (juce::Font (14.0f, selected ? juce::Font::bold : juce::Font::plain));
            g.drawFittedText (choices->text (i),
                              juce::Rectangle<int> (juce::roundToInt ((float) i * sw + 1.0f), 0, juce::roundToInt (juce::jmax (sw - 2.0f, 0.0f)), juce::roundToInt (juce::jmax (h - 1.0f, 0.0f))),
                              juce::Justification::centred,
                              1,
                              0.7f);
        }
    }
} // namespace ui
