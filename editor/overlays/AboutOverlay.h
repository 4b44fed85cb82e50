#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    The About panel over the dimmed editor. A press on the maker's link opens the page in the browser and keeps
    the panel; any other press asks to be closed. It repaints only when the mouse enters or leaves the link, so
    an open panel costs the idle editor nothing. Message thread.
*/
class AboutOverlay : public juce::Component
{
public:
    explicit AboutOverlay (std::function<void()> onClose);
    ~AboutOverlay() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    inline static const juce::String description { "Editor and librarian for the Audiothingies MicroMonsta 2" };
    inline static const juce::String disclaimer { "Independent editor, not affiliated with Audiothingies." };
    inline static const juce::String closeHint { "Click to close" };

private:
    juce::Rectangle<float> panelBounds() const;
    juce::Rectangle<float> linkZone() const;
    void drawLine (juce::Graphics&, const juce::String& text, float offset, float lineHeight, float fontSize, bool bold, juce::Colour) const;

    std::function<void()> onClose; // may be empty: a press then does nothing
    bool linkHovered = false; // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
