#pragma once

#include <juce_core/juce_core.h>

/** The part before the extension of a file name proposed for a bank or program name: the name as stored, less
    what a file system refuses (path separators, control characters, <>:"/\|?*) and the dots it starts with
    (which would hide the file, and leave a bank loaded back from it without a name), at most 100 characters.
    fallback when nothing is left or the name is one Windows keeps for a device ("CON", "NUL", "COM0" to "COM9",
    "LPT0" to "LPT9", and COM or LPT with a superscript 1, 2 or 3). */
juce::String fileNameStem (const juce::String& name, const juce::String& fallback);

/** The file proposed in folder for a bank or program called name: its stem (or fallback, a name of its own
    that starts with no dot) and then suffix, always a child of folder whatever name starts with. */
juce::File proposedFile (const juce::File& folder, const juce::String& name, const juce::String& fallback, const juce::String& suffix);
