#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's flat dark style for the standard JUCE controls, in the palette's colours. */
class Look : public juce::LookAndFeel_V4
{
public:
    Look();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Set to true on a text button too narrow for JUCE's own text insets (a librarian row's "SYX"): its label
        is then drawn in wideLabelArea, all of the button's width but the outline. */
    static const juce::Identifier wideLabel;
    static juce::Rectangle<int> wideLabelArea (const juce::TextButton&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Look)
};

/** The process's one Look, made on first use; every editor installs the same one. Message thread. */
Look& getSharedLook();
