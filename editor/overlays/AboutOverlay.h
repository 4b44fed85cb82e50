#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The About panel over the dimmed editor. */
class AboutOverlay : public juce::Component
{
public:
    explicit AboutOverlay (std::function<void()> onClose);
    ~AboutOverlay() override;

private:
    std::function<void()> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
