/*
 * Turns a wanted width and a content height into a window size, and gives the resize constrainer
 * the matching ratio and limits. The display height comes from a replaceable function kept in one
 * static, with JUCE's primary display as the fallback when that function is empty.
 */
#include "EditorSizeRule.h"

#include <cmath>

namespace EditorSizeRule
{
    static std::function<std::optional<int>()>& userAreaHeightSource() // message thread
    {
        static std::function<std::optional<int>()> source;
        return source;
    }

    int contentHeight (bool advancedShown, int firmware)
    {
        if (! advancedShown)
            return 794;

        return firmware == 2 ? 1220 : designHeight;
    }

    // A width of 1280 with d = 1356 and a user area of 1080 leaves room for 1020, so w becomes 962
    // and h 1019. The lowered width is rounded down to keep the height within room, except where
    // the 640 minimum wins.
    juce::Rectangle<int> windowSize (int width, int d, std::optional<int> userAreaHeight)
    {
        auto w = width;

        if (userAreaHeight.has_value())
        {
            const auto room = *userAreaHeight - 60;

            if ((w * d) / designWidth > room)
                w = juce::jmax (minimumWidth, (designWidth * room) / juce::jmax (1, d));
        }

        // Halves go to the even neighbour, as the design's table of sizes was worked out.
        const auto h = (int) std::nearbyint ((double) w * d / designWidth);
        return { w, h };
    }

    void applyLimits (juce::ComponentBoundsConstrainer& constrainer, int d)
    {
        constrainer.setFixedAspectRatio (juce::jmax (0.0, (double) designWidth / (double) d));
        constrainer.setSizeLimits (minimumWidth, d / 2, maximumWidth, 3 * d / 2);
    }

    std::optional<int> primaryUserAreaHeight()
    {
        if (auto& source = userAreaHeightSource())
            return source();

        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea.getHeight();

        return std::nullopt;
    }

    void setUserAreaHeightSource (std::function<std::optional<int>()> source)
    {
        userAreaHeightSource() = std::move (source);
    }
} // namespace EditorSizeRule
