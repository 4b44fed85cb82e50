#include "ui/Select.h"

namespace ui
{
    Select::Select (SorvaneProcessor& p, const juce::String& id, int percent) : Bound (p, findParam (id.toRawUTF8())), labelPercent (percent) {}
    Select::~Select() = default;
    void Select::paint (juce::Graphics&) {}
    void Select::resized() {}
    void Select::refresh() {}
    void Select::selectChangeHandler() {}
    void Select::enableItemsFor (int) {}
} // namespace ui
