#pragma once

#include <juce_core/juce_core.h>

/** Whether the bytes are UTF-8 throughout: no stray or cut-off sequences, no overlong forms, surrogates or code
    points past U+10FFFF. */
bool isValidUtf8 (const juce::uint8* data, size_t size) noexcept;

/** The bytes with each one that begins no valid UTF-8 sequence taken as the Latin-1 character it would be in an
    8-bit editor, so that the text is UTF-8 throughout. */
juce::MemoryBlock withStrayBytesAsLatin1 (const juce::uint8* data, size_t size);
