#pragma once

#include <juce_core/juce_core.h>

/** Writes the bytes of a bank or program file chosen in a save dialog; a write that fails is reported in a
    notice with the dialog's title. Message thread. */
void writeLibrarianFile (const juce::File& file, const void* data, size_t size, const juce::String& title);
