#include "ui/TabButton.h"

namespace ui
{
    TabButton::TabButton (const juce::String& l, juce::uint32 c, int index, int source, juce::StringArray ids, SorvaneProcessor& p, bool sel, const juce::String& group)
        : groupKey (group), selected (sel), processor (p), label (l), colour (c), tabIndex (index), modSource (source), pageParamIds (std::move (ids)) {}
    TabButton::~TabButton() = default;
    void TabButton::mouseEnter (const juce::MouseEvent&) {}
    void TabButton::mouseExit (const juce::MouseEvent&) {}
    void TabButton::mouseDown (const juce::MouseEvent&) {}
    void TabButton::mouseDrag (const juce::MouseEvent&) {}
    void TabButton::mouseUp (const juce::MouseEvent&) {}
    void TabButton::paint (juce::Graphics&) {}
    bool TabButton::isInterestedInDragSource (const SourceDetails&) { return false; }
    void TabButton::itemDragEnter (const SourceDetails&) {}
    void TabButton::itemDragExit (const SourceDetails&) {}
    void TabButton::itemDropped (const SourceDetails&) {}
    juce::Image TabButton::makeDragImage() const { return {}; }
    bool TabButton::pageIsModulated() const { return false; }
} // namespace ui
