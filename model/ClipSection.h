#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A group of parameters that is copied and pasted as one: its instances (oscillator 1, 2, 3 ...) list their
    parameter ids in the same order of roles, so values taken from one instance fit any other. */
struct ClipSection
{
    const char* key;        // names the section's clipboards and its drag descriptions
    const char* title;
    std::vector<std::vector<const char*>> instances;
};

/** The 14 sections in display order. Built once, the same object every call. */
const std::vector<ClipSection>& clipSections();

/** The section with exactly this key (case matters), or nullptr. */
const ClipSection* findClipSection (const juce::String& key);
