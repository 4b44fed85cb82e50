#include "ui/Radio.h"

namespace ui
{
    Radio::Radio (SorvaneProcessor& p, const juce::String& id) : Bound (p, findParam (id.toRawUTF8())) {}
    Radio::~Radio() = default;
    void Radio::mouseDown (const juce::MouseEvent&) {}
    void Radio::paint (juce::Graphics&) {}
    void Radio::refresh() {}
} // namespace ui
