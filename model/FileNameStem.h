#pragma once

#include <juce_core/juce_core.h>

/** The part before the extension of a file name proposed for a bank or program name: the name as stored, less
    only what a file system refuses (path separators, control characters, <>:"/\|?*), at most 100 characters.
    fallback when nothing is left or the name is one Windows keeps for a device ("CON", "NUL", "COM1" ...). */
juce::String fileNameStem (const juce::String& name, const juce::String& fallback);
