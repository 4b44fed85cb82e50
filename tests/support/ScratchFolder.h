#pragma once

#include <juce_core/juce_core.h>

/** A new folder under the system's temporary folder, unique even while test processes run side by side. */
inline juce::File makeScratchFolder (const juce::String& prefix)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (prefix + "-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}
