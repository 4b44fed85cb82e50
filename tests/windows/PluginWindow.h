#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The window a hosted plug-in's editor makes inside the host's editor window, seen from the host's side as the
    Windows desktop sees it: a child window of another module, which the host's JUCE knows nothing of. It is
    clicked with the messages Windows sends for the pointer, and read back from the screen through GDI once it
    has painted all of itself.

    Message thread only.
*/
class PluginWindow
{
public:
    /** The plug-in's window among the descendants of this host editor's window, if it made one. */
    explicit PluginWindow (const juce::Component& hostEditor);

    bool exists() const noexcept { return handle != nullptr; }

    /** Its size in physical pixels. */
    juce::Rectangle<int> getLocalBounds() const;

    /** A left click at a point of the window, then the message thread runs until the plug-in has handled it. */
    void click (juce::Point<int> point) const;

    /** Moves the screen's pointer to its top-left corner and tells the window it left, so no hover shows in it. */
    void movePointerAway() const;

    /** What the window shows on the screen once Windows has had it paint all of itself. */
    juce::Image capture() const;

private:
    void* handle = nullptr;
};

/** How many windows, top-level or child, the code of the loaded module with this file name has made. */
int countWindowsOfModule (const juce::String& moduleFileName);
