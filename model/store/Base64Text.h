#pragma once

#include <juce_core/juce_core.h>

/*
    JUCE's base-64 text of a block of bytes, as juce::MemoryBlock::toBase64Encoding writes it and the settings file
    keeps banks in: the byte count in decimal, a full stop, then the bits taken six at a time from the least
    significant bit of the first byte, each group written as a character of ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij
    klmnopqrstuvwxyz0123456789+". Made here rather than by JUCE because a bank of ten thousand programs is two
    megabytes, which JUCE encodes and decodes a bit at a time.
*/

/** The text of the bytes. */
juce::String base64Text (const void* data, size_t size);

/** Decodes such a text as juce::MemoryBlock::fromBase64Encoding does, skipping characters outside the alphabet. False,
    leaving the result untouched, when there is no full stop or the count is not plain decimal digits. A count larger
    than the characters can hold is taken as a cut-off text: only the bytes the characters hold are read (JUCE would
    size the block from the count first, so "2000000000." would take gigabytes). */
bool blockFromBase64 (const juce::String& text, juce::MemoryBlock& result);
