#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The box a tooltip shows in, inside its parent: placed and drawn by the look-and-feel's tooltip methods, as a
    juce::TooltipWindow with a parent places and draws its own. It watches nothing; PointerTips says when it shows.

    Message thread only.
*/
class TipWindow : public juce::Component
{
public:
    TipWindow();

    /** Shows the text beside a point of the parent (the pointer's), within the parent's bounds. */
    void show (const juce::String& text, juce::Point<int> pointInParent);

    void hide();

    /** The text shown, or an empty string while hidden. */
    const juce::String& getText() const { return text; }

    void paint (juce::Graphics&) override;

private:
    juce::String text; // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TipWindow)
};
