#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where a knob draws its dial, shared with the rings drawn around modulated knobs. All in the knob's own
// coordinates; angles in radians clockwise from 12 o'clock, as juce::Path::addCentredArc takes them.
namespace ui
{
    class Knob;

    /** The sweep of every dial: -140 degrees at the minimum, +140 at the maximum. */
    inline constexpr float knobStartAngle = -2.4434612f;
    inline constexpr float knobSweep = 4.8869224f;

    /** Height of the label strip under the dial. */
    inline constexpr int knobLabelHeight = 26;

    float knobRingRadius (const juce::Component& knob);
    juce::Point<float> knobRingCentre (const juce::Component& knob);

    /** A raw value of the knob's parameter on its dial, 0 to 1 (a choice list's value is not clamped). */
    double normalisedParamValue (const Knob& knob, int value);

    /** The dial angle of the knob's current value. */
    float knobValueAngle (const Knob& knob);

    /** Where the value arc starts: the angle of displayed 0 for a numeric range that crosses it, so bipolar
        parameters grow from the centre; the minimum otherwise. */
    float valueArcStartAngle (const Knob& knob);
} // namespace ui
