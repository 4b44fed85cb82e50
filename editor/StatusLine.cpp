#include "StatusLine.h"

#include "EditorTexts.h"

juce::String StatusLine::text() const
{
    juce::String t;

    if (midiRoute == 1)
        t = hasUsbOutput ? EditorTexts::usbPrefix + outputPortName : EditorTexts::usbPortNotFound;
    else
        t = EditorTexts::hostMidiOutput + (hasUsbOutput ? EditorTexts::plusUsbSysEx : juce::String());

    // Part B plays one channel above part A, but never above 16.
    t << EditorTexts::separator << "ch " << (baseChannel + 1) << "/" << juce::jmin (baseChannel + 2, 16);

    if (statusText.isNotEmpty())
        t << EditorTexts::separator << statusText;

    return t;
}
