#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SorvaneProcessor;

/** The Clipboard overlay of one section instance: eight named slots shared by every instance of the plug-in. */
class ClipDialog : public juce::Component
{
public:
    ClipDialog (SorvaneProcessor&, const juce::String& sectionKey, int instance, std::function<void()> onClose);
    ~ClipDialog() override;

private:
    SorvaneProcessor& processor;
    juce::String sectionKey;
    int instance;
    std::function<void()> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipDialog)
};
