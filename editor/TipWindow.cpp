/*
 * Keeps one tooltip text: show stores, places and reveals it, paint draws it, and hide clears it.
 */
#include "TipWindow.h"

TipWindow::TipWindow()
    : juce::Component ("tooltip")
{
    setAlwaysOnTop (true);
    setOpaque (true);
    setAccessible (false);
}

void TipWindow::show (const juce::String& newText, juce::Point<int> pointInParent)
{
    if (text != newText)
    {
        text = newText;
        repaint();
    }

    if (auto* parent = getParentComponent())
        setBounds (getLookAndFeel().getTooltipBounds (text, pointInParent, parent->getLocalBounds()));

    setVisible (true);
    // False leaves the keyboard focus where it is, so a tip doesn't interrupt typing.
    toFront (false);
}

void TipWindow::hide()
{
    text.clear();
    setVisible (false);
}

void TipWindow::paint (juce::Graphics& g)
{
    getLookAndFeel().drawTooltip (g, text, getWidth(), getHeight());
}
