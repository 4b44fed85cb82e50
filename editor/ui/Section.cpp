#include "ui/Section.h"

namespace ui
{
    Section::Section (const juce::String& t, bool large, const juce::String& k, int i, bool d) : title (t), key (k), instance (i), largeHeader (large), draggable (d) {}
    Section::~Section() = default;
    void Section::mouseDown (const juce::MouseEvent&) {}
    void Section::mouseDrag (const juce::MouseEvent&) {}
    void Section::mouseUp (const juce::MouseEvent&) {}
    void Section::paint (juce::Graphics&) {}
    void Section::paintOverChildren (juce::Graphics&) {}
    bool Section::isInterestedInDragSource (const SourceDetails&) { return false; }
    void Section::itemDragEnter (const SourceDetails&) {}
    void Section::itemDragExit (const SourceDetails&) {}
    void Section::itemDropped (const SourceDetails&) {}
    juce::Font Section::titleFont() const { return {}; }
} // namespace ui
