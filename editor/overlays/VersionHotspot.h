#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An invisible button over the header's version text; its click opens the About overlay. The editor places it
    and sets its onClick. */
class VersionHotspot : public juce::Button
{
public:
    VersionHotspot();

    void paintButton (juce::Graphics&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionHotspot)
};
