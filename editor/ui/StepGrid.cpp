#include "ui/StepGrid.h"

namespace ui
{
    StepGrid::StepGrid (SorvaneProcessor& p, const juce::String&, juce::StringArray r, juce::uint32 c) : Bound (p, findParam ("ale")), rows (std::move (r)), colour (c) {}
    StepGrid::~StepGrid() = default;
    void StepGrid::mouseDown (const juce::MouseEvent&) {}
    void StepGrid::mouseDrag (const juce::MouseEvent&) {}
    void StepGrid::paint (juce::Graphics&) {}
    void StepGrid::refresh() {}
    void StepGrid::setStepAt (juce::Point<float>) {}
} // namespace ui
