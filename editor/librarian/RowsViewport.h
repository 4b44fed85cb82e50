#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    A viewport that says when the part of its content it shows moves or changes size, whether by its scroll bar,
    the mouse wheel, a call to setViewPosition or the content's new size. A list that makes only the rows it
    shows follows it. Message thread only.
*/
class RowsViewport : public juce::Viewport
{
public:
    std::function<void()> onVisibleAreaChanged; // message thread

    void visibleAreaChanged (const juce::Rectangle<int>&) override { juce::NullCheckedInvocation::invoke (onVisibleAreaChanged); }
};
