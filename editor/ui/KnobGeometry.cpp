/*
 * Computes the dial's place from the component's size and its angles from the parameter's range,
 * so anything drawn around a knob lines up with it.
 */
#include "ui/KnobGeometry.h"

#include "ui/Knob.h"

namespace ui
{
    float knobRingRadius (const juce::Component& knob)
    {
        const auto w = (float) knob.getWidth();
        const auto h = (float) knob.getHeight();
        // The smaller side left above the label decides: 60 by 86 gives 60 * 0.92 / 2 = 27.6.
        return juce::jmin (w, h - (float) knobLabelHeight) * 0.92f * 0.5f;
    }

    juce::Point<float> knobRingCentre (const juce::Component& knob)
    {
        const auto w = (float) knob.getWidth();
        const auto h = (float) knob.getHeight();
        return { w * 0.5f, (h - (float) knobLabelHeight) * 0.5f };
    }

    double normalisedParamValue (const Knob& knob, int value)
    {
        const auto& def = knob.getParamDef();

        if (def.choices != nullptr)
        {
            const auto n = def.choices->size();
            // With five choices, value 2 sits at 2 / 4 = 0.5. A single choice would divide by
            // zero, so it stays at the minimum.
            return n >= 2 ? (double) value / (double) (n - 1) : 0.0;
        }

        return juce::jlimit (0.0, 1.0, (double) (value - def.minValue) / (double) (def.maxValue - def.minValue));
    }

    float knobValueAngle (const Knob& knob)
    {
        return (float) normalisedParamValue (knob, knob.getCurrentValue()) * knobSweep + knobStartAngle;
    }

    float valueArcStartAngle (const Knob& knob)
    {
        const auto& def = knob.getParamDef();
        const auto shownMin = def.minValue - def.displayOffset;
        const auto shownMax = def.maxValue - def.displayOffset;

        // A raw range of 0 to 127 with offset 64 displays -64 to 63, so the arc starts 64/127
        // along the sweep, just past 12 o'clock.
        if (def.choices == nullptr && shownMin < 0 && shownMax > 0)
            return knobStartAngle + knobSweep * (float) (def.displayOffset - def.minValue) / (float) (def.maxValue - def.minValue);

        return knobStartAngle;
    }
} // namespace ui
