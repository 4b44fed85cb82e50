#include "Look.h"

#include "ui/Palette.h"

Look::Look() {}
void Look::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}
juce::Font Look::getTextButtonFont (juce::TextButton&, int) { return {}; }
juce::Font Look::getPopupMenuFont() { return {}; }
void Look::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}
juce::Font Look::getComboBoxFont (juce::ComboBox&) { return {}; }
void Look::positionComboBoxText (juce::ComboBox&, juce::Label&) {}

Look& getSharedLook()
{
    static Look look;
    return look;
}
