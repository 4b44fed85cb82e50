#include "overlays/ClipDialog.h"

#include "SorvaneProcessor.h"

ClipDialog::ClipDialog (SorvaneProcessor& p, const juce::String& key, int inst, std::function<void()> close)
    : processor (p), sectionKey (key), instance (inst), onClose (std::move (close))
{
    juce::ignoreUnused (processor, instance);
}

ClipDialog::~ClipDialog() = default;
