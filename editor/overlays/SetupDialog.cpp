#include "overlays/SetupDialog.h"

#include "SorvaneProcessor.h"

SetupDialog::SetupDialog (SorvaneProcessor& p, std::function<void()> close) : processor (p), onClose (std::move (close))
{
    juce::ignoreUnused (processor);
}

SetupDialog::~SetupDialog() = default;
