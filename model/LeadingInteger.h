#pragma once

#include <juce_core/juce_core.h>

/** The leading integer as juce::String::getIntValue reads it (blanks, an optional minus, decimal digits), held in
    64 bits and saturated, so that no number a user or a file writes wraps round to the other end of the range. */
juce::int64 readLeadingInteger (const juce::String& text);
