#include "PointerTips.h"

PointerTips::PointerTips (juce::Component& ownerToWatch)
    : owner (ownerToWatch), hiddenAt (juce::Time::getMillisecondCounter() - (juce::uint32) reshowPause)
{
    owner.addChildComponent (window);
    owner.addMouseListener (this, true);
}

PointerTips::~PointerTips()
{
    owner.removeMouseListener (this);
}

void PointerTips::tooltipChanged()
{
    const auto tip = tipOf (under.getComponent(), buttonHeld);

    if (tip == tipUnder)
        return;

    tipUnder = tip;
    restingSince = juce::Time::getMillisecondCounter();
    update (true);
}

//==============================================================================
void PointerTips::mouseEnter (const juce::MouseEvent& e)
{
    pointerAt (e, e.mods.isAnyMouseButtonDown());
}

void PointerTips::mouseMove (const juce::MouseEvent& e)
{
    pointerAt (e, false);
}

void PointerTips::mouseExit (const juce::MouseEvent& e)
{
    // Leaving one component for another, the enter comes next; leaving the window, nothing does.
    if (e.eventComponent != under.getComponent())
        return;

    under = nullptr;
    tipUnder.clear();
    update (true);
}

void PointerTips::mouseDown (const juce::MouseEvent& e)
{
    pressedAt = screenPosition (e);
    pointerAt (e, true);
}

void PointerTips::mouseDrag (const juce::MouseEvent& e)
{
    pointerAt (e, true);
}

void PointerTips::mouseUp (const juce::MouseEvent& e)
{
    pointerAt (e, false);
}

void PointerTips::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // The wheel dismisses a tip, which comes back once the pointer has rested again.
    if (! window.isVisible())
        return;

    hideTip();
    restingSince = juce::Time::getMillisecondCounter();
    update (false);
}

void PointerTips::timerCallback()
{
    stopTimer();
    update (false);
}

//==============================================================================
juce::Point<float> PointerTips::screenPosition (const juce::MouseEvent& e)
{
    // The event's own, unrounded: the one the event has in whole pixels is rounded within its component first.
    return e.eventComponent->localPointToGlobal (e.position);
}

juce::String PointerTips::tipOf (juce::Component* component, bool buttonDown)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! buttonDown && ! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void PointerTips::pointerAt (const juce::MouseEvent& e, bool buttonDown)
{
    const auto now = juce::Time::getMillisecondCounter();
    auto* component = e.eventComponent;
    const auto tip = tipOf (component, buttonDown);
    const auto tipChanged = component != under.getComponent() || tip != tipUnder;
    pointer = screenPosition (e);

    // A tooltip window samples the pointer every 123 ms, and one that moved farther than 12 pixels since the last
    // sample is not at rest: the events between samples are measured against the sample's start.
    const auto movedQuickly = pointer.getDistanceFrom (sampledPointer) > quickMove;

    if (movedQuickly || now - sampledAt >= (juce::uint32) samplePeriod)
    {
        sampledPointer = pointer;
        sampledAt = now;
    }

    if (tipChanged || movedQuickly)
        restingSince = now;

    under = component;
    tipUnder = tip;
    buttonHeld = buttonDown;
    update (tipChanged);
}

void PointerTips::update (bool tipChanged)
{
    // A component deleted under the pointer leaves no exit: the next component's enter comes with a later move.
    if (tipUnder.isEmpty() || under == nullptr)
    {
        stopTimer();
        hideTip();
        return;
    }

    // How long ago, up to the longest wait: the millisecond counter wraps around.
    const auto now = juce::Time::getMillisecondCounter();
    const auto since = [now] (juce::uint32 then)
    {
        return (int) juce::jmin (now - then, (juce::uint32) restDelay);
    };
    const auto sinceHidden = since (hiddenAt);

    // While a tip shows, or just after one hid, the pointer's next component shows its own at once.
    if (window.isVisible() || sinceHidden < reshowPause)
    {
        if (tipChanged)
        {
            stopTimer();
            showTip();
            return;
        }

        if (window.isVisible())
            return;
    }

    const auto wait = juce::jmax (restDelay - since (restingSince), reshowPause - sinceHidden);

    // A timer already running ends no later than the wait: the pointer's moves only put the rest's start later.
    if (wait > 0)
    {
        if (! isTimerRunning())
            startTimer (wait);

        return;
    }

    stopTimer();
    showTip();
}

void PointerTips::showTip()
{
    // As with a tooltip window, a control just clicked shows no tip until the pointer moves off the click.
    if (pressedAt == pointer)
        return;

    window.show (tipUnder, owner.getLocalPoint (nullptr, pointer.roundToInt()));
}

void PointerTips::hideTip()
{
    if (! window.isVisible())
        return;

    window.hide();
    hiddenAt = juce::Time::getMillisecondCounter();
}
