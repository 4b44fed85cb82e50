#include "ui/Check.h"

namespace ui
{
    Check::Check (SorvaneProcessor& p, const juce::String& id) : Bound (p, findParam (id.toRawUTF8())) {}
    Check::~Check() = default;
    void Check::mouseDown (const juce::MouseEvent&) {}
    void Check::paint (juce::Graphics&) {}
    void Check::refresh() {}
} // namespace ui
