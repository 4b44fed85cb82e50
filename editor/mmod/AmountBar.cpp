/*
 * Shows a signed amount as a bar growing from the middle and lets the mouse change it. Drag, wheel
 * and double click all go through setAmount, which clamps, repaints and reports through onChange.
 * An owner that only wants to show a value uses setAmountSilently, which clamps and repaints
 * without reporting.
 */
#include "mmod/AmountBar.h"

#include "ModAmount.h"
#include "mmod/ModTexts.h"
#include "ui/Palette.h"

namespace mmod
{
    AmountBar::AmountBar() = default;
    AmountBar::~AmountBar() = default;

    void AmountBar::setAmount (int newAmount)
    {
        newAmount = clampModAmount (newAmount);

        // Compared after clamping, so a wheel step beyond either limit neither repaints nor
        // reports.
        if (newAmount == amount)
            return;

        amount = newAmount;
        repaint();

        if (onChange != nullptr)
            onChange (amount);
    }

    void AmountBar::setAmountSilently (int newAmount)
    {
        amount = clampModAmount (newAmount);
        repaint();
    }

    void AmountBar::mouseDown (const juce::MouseEvent&)
    {
        dragStartAmount = amount;
    }

    void AmountBar::mouseDrag (const juce::MouseEvent& e)
    {
        // Worked out from the amount at the press and the whole distance since, so the moves of
        // one drag don't add up on each other.
        setAmount (draggedModAmount (dragStartAmount, e.getDistanceFromDragStartX(), e.mods.isShiftDown()));
    }

    void AmountBar::mouseDoubleClick (const juce::MouseEvent&)
    {
        setAmount (0);
    }

    void AmountBar::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
    {
        // A sideways scroll says nothing about up or down, so it leaves the amount alone.
        if (wheel.deltaY > 0.0f)
            setAmount (amount + 1);
        else if (wheel.deltaY < 0.0f)
            setAmount (amount - 1);
    }

    void AmountBar::paint (juce::Graphics& g)
    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();

        g.setColour (juce::Colour (Palette::outline));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);

        const auto c = w / 2.0f;
        // At a width of 200 the middle is 100: half the maximum ends at 150, minus half at 50. The
        // smaller of the two is the left edge, so both give a bar 50 wide.
        const auto e = c + (float) amount * (w / 2.0f) / (float) maxModAmount;
        g.setColour (juce::Colour (barColour).withAlpha ((juce::uint8) 217));
        g.fillRoundedRectangle (juce::jmin (c, e), 0.0f, std::abs (e - c), h, 4.0f);

        // The middle line keeps 2 pixels free above and below, which leaves it no height in a bar
        // of 4 or less.
        if (getHeight() > 4)
        {
            g.setColour (juce::Colour (Palette::textPrimary).withAlpha ((juce::uint8) 89));
            g.fillRect (juce::roundToInt (c), 2, 1, getHeight() - 4);
        }

        // The number sits on the side away from the bar.
        g.setColour (juce::Colour (Palette::textPrimary));
        g.setFont (juce::Font (14.0f, juce::Font::bold));
        g.drawText (ModTexts::signedAmount (amount),
                    juce::Rectangle<int> (8, 0, juce::jmax (0, getWidth() - 16), juce::jmax (0, getHeight())),
                    amount >= 0 ? juce::Justification::centredLeft : juce::Justification::centredRight);
    }
} // namespace mmod
