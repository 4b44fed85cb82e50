#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/**
    The window's size arithmetic: the editor is a fixed 1280-wide design scaled to the window's width, and the
    window shows the design down to the content height, keeping its aspect ratio.
*/
namespace EditorSizeRule
{
    constexpr int designWidth = 1280;
    constexpr int designHeight = 1356;
    constexpr int headerHeight = 52;
    constexpr int minimumWidth = 640;
    constexpr int maximumWidth = 1920;

    /** Design pixels the window shows: the header and the page, with or without the advanced panel (firmware 2
        has no keyboard section, so its panel is shorter). */
    int contentHeight (bool advancedShown, int firmware);

    /** The window size for a wanted width: lowered so the window fits a display whose user area is
        userAreaHeight high (never below 640 wide), then the height that keeps the aspect ratio. */
    juce::Rectangle<int> windowSize (int width, int contentHeight, std::optional<int> userAreaHeight);

    /** The aspect ratio and the size limits the host's resizing keeps to. */
    void applyLimits (juce::ComponentBoundsConstrainer& constrainer, int contentHeight);

    /** The height of the primary display's user area in logical pixels; none when the desktop has no primary
        display (a headless session). */
    std::optional<int> primaryUserAreaHeight();

    /** Replaces the desktop as the source of primaryUserAreaHeight until reset with an empty function; tests use
        it to stand for displays of any height. Message thread. */
    void setUserAreaHeightSource (std::function<std::optional<int>()> source);
} // namespace EditorSizeRule
