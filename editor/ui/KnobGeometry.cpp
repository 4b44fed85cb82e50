#include "ui/KnobGeometry.h"

#include "ui/Knob.h"

namespace ui
{
    float knobRingRadius (const juce::Component&) { return 0; }
    juce::Point<float> knobRingCentre (const juce::Component&) { return {}; }
    double normalisedParamValue (const Knob&, int) { return 0; }
    float knobValueAngle (const Knob&) { return 0; }
} // namespace ui
