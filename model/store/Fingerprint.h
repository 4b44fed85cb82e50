#pragma once

#include <juce_core/juce_core.h>

/** A 64-bit fingerprint of bytes (FNV-1a, eight bytes at a time): what tells that programs or a file's bytes differ
    from what was seen, quickly enough for banks of megabytes on the message thread. Stable across builds and
    systems, as kept files carry it; no guard against anyone making two the same on purpose. Chained by passing the
    last fingerprint as the start. */
constexpr juce::uint64 fingerprintStart = 0xcbf29ce484222325ull;

juce::uint64 fingerprintOf (const void* data, size_t size, juce::uint64 start = fingerprintStart);
