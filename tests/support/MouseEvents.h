#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

inline const juce::ModifierKeys noButtons {};
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

/** A synthetic mouse event on a component, for calling its mouse handlers directly: where the pointer is, the
    buttons and keys held, where the press began (where the pointer is, when not given) and the click count. */
inline juce::MouseEvent mouseEvent (juce::Component& component,
                                    juce::Point<float> position,
                                    juce::ModifierKeys mods = leftButton,
                                    std::optional<juce::Point<float>> downAt = std::nullopt,
                                    int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             downAt.value_or (position),
                             now,
                             clicks,
                             downAt.has_value() && *downAt != position);
}
