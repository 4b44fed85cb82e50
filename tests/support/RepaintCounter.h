#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Counts the repaints a component asks for, without a window; the component owns it once installed. It counts
    into a number of its own, or into one outside that can outlive the component (whose children still ask for
    repaints while it goes). */
struct RepaintCounter : juce::CachedComponentImage
{
    RepaintCounter() = default;
    explicit RepaintCounter (int& outside) : count (outside) {}

    /** Installs a counter of its own on the component, shown so that its repaints reach the counter. */
    static RepaintCounter& installOn (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setVisible (true);
        component.setCachedComponentImage (counter);
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count, false; }
    void releaseResources() override {}

    int ownCount = 0;
    int& count = ownCount;

    JUCE_DECLARE_NON_COPYABLE (RepaintCounter)
};
