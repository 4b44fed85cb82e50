#pragma once

#include <optional>

/** What the widgets ask of the window that holds them, without knowing it. */
namespace ui
{
    /** Adds modulation routes; a knob finds it among its parents (findParentComponentOfClass) when a
        modulation source is dropped on it. */
    class ModRouteAdder
    {
    public:
        virtual ~ModRouteAdder() = default;
        virtual void addModRoute (int source, int destination) = 0;
    };

    /** Brightens the rings of one modulation source; tabs that stand for a source set it while hovered. */
    class SourceHighlighter
    {
    public:
        virtual ~SourceHighlighter() = default;
        virtual void setHighlightedSource (std::optional<int> source) = 0;
    };
} // namespace ui
