#include "ui/Knob.h"

namespace ui
{
    Knob::Knob (SorvaneProcessor& p, const juce::String& id) : Bound (p, findParam (id.toRawUTF8())) {}
    Knob::~Knob() = default;
    void Knob::mouseEnter (const juce::MouseEvent&) {}
    void Knob::mouseExit (const juce::MouseEvent&) {}
    void Knob::mouseDown (const juce::MouseEvent&) {}
    void Knob::mouseDrag (const juce::MouseEvent&) {}
    void Knob::mouseUp (const juce::MouseEvent&) {}
    void Knob::mouseDoubleClick (const juce::MouseEvent&) {}
    void Knob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
    void Knob::paint (juce::Graphics&) {}
    void Knob::paintOverChildren (juce::Graphics&) {}
    void Knob::refresh() {}
    bool Knob::isInterestedInDragSource (const SourceDetails&) { return false; }
    void Knob::itemDragEnter (const SourceDetails&) {}
    void Knob::itemDragExit (const SourceDetails&) {}
    void Knob::itemDropped (const SourceDetails&) {}
    void Knob::resetToDefault() {}
} // namespace ui
