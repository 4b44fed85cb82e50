#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The plain strings that drags inside the editor carry, and the one place a widget starts a drag. */
namespace ui
{
    /** "mod:" + modulation source number: a source dragged onto a knob. */
    inline constexpr const char* modDragPrefix = "mod:";

    /** "clip:" + section key + ":" + instance: a section header dragged onto another instance to copy it. */
    inline constexpr const char* clipDragPrefix = "clip:";

    /** The number after the last ":" of a description; 0 when there is none. */
    int instanceOfDescription (const juce::String& description);

    /** Whether a drop target of a group (a section or a tab, showing ownInstance) takes this description: a
        "clip:" drag of the same key from another instance. An empty key takes none. */
    bool isCopyDropFor (const juce::String& description, const juce::String& key, int ownInstance);

    /** Starts a drag through the container. The framework refuses mouse events that no real device made, so
        tests put a recorder here; widgets always go through it. */
    struct DragStart
    {
        juce::DragAndDropContainer& container;
        juce::String description;
        juce::Component* source;
        juce::ScaledImage image;
        bool allowOtherWindows;
    };

    using DragStarter = std::function<void (const DragStart&)>;

    /** The process's drag starter, the framework's by default. Message thread. */
    DragStarter& dragStarter();
} // namespace ui
