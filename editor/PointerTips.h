#pragma once

#include "TipWindow.h"

#include <optional>

/**
    Shows the tooltips of a component and everything in it with juce::TooltipWindow's delay, placement and look,
    from the pointer's own events over them. A juce::TooltipWindow looks for the pointer on a timer of its own and,
    as a desktop-wide mouse listener, has the desktop ask the window system where the pointer is ten times a
    second, however long the pointer rests. Here a tip is due only once the pointer has come onto a component and
    rested there: the one wait runs from that move, and a resting pointer costs nothing once its tip shows or
    when none is due.

    Tips show whether or not the process has the keyboard focus: the window system sends the pointer's events to
    the window under it, and a plug-in's editor, inside a host's window, seldom has the focus.

    Message thread only.
*/
class PointerTips : private juce::MouseListener,
                    private juce::Timer
{
public:
    /** Shows the tips of the owner and of everything in it, in a child of the owner. */
    explicit PointerTips (juce::Component& owner);
    ~PointerTips() override;

    /** Call after changing a tooltip that a resting pointer may be over: its tip follows, as no event tells. */
    void tooltipChanged();

    // As a juce::TooltipWindow has them by default.
    static constexpr int restDelay = 700; // ms the pointer rests on a component before its tip shows
    static constexpr int reshowPause = 500; // ms after a tip hides within which another shows at once
    static constexpr int samplePeriod = 123; // ms: a pointer that moves farther than quickMove in it is not at rest
    static constexpr float quickMove = 12.0f; // pixels

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback() override;

    static juce::Point<float> screenPosition (const juce::MouseEvent&);
    static juce::String tipOf (juce::Component*, bool buttonDown);

    /** The pointer is over the event's component, with a button held or not. */
    void pointerAt (const juce::MouseEvent&, bool buttonDown);

    /** Shows, hides or waits for the tip under the pointer; tipChanged: the pointer came onto another component
        or another tip. */
    void update (bool tipChanged);

    void showTip();
    void hideTip();

    juce::Component& owner;
    TipWindow window;
    juce::Component::SafePointer<juce::Component> under; // message thread: the component under the pointer, if any
    juce::String tipUnder; // message thread: its tip, empty while a button is held
    bool buttonHeld = false; // message thread: at the last event
    juce::Point<float> pointer; // message thread: on the screen, at the last event
    std::optional<juce::Point<float>> pressedAt; // message thread: where a button was last pressed, on the screen
    juce::Point<float> sampledPointer; // message thread: where the pointer was at the start of its sample period
    juce::uint32 sampledAt = 0, restingSince = 0, hiddenAt = 0; // message thread: millisecond counter

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PointerTips)
};
