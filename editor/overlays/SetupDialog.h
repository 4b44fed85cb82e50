#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SorvaneProcessor;

/** The Setup overlay: route, USB ports, channel, firmware, forwarding, send-on-open and the clipboards file. */
class SetupDialog : public juce::Component
{
public:
    SetupDialog (SorvaneProcessor&, std::function<void()> onClose);
    ~SetupDialog() override;

private:
    SorvaneProcessor& processor;
    std::function<void()> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetupDialog)
};
