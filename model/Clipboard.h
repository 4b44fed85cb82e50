#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** One clipboard slot: the values of one section instance's parameters, in the section's id order. */
struct ClipSlot
{
    juce::String name;
    std::vector<int> values;    // empty: the slot holds nothing

    bool operator== (const ClipSlot& other) const { return name == other.name && values == other.values; }
};

/** The slots of one section key, eight after a reset. */
using ClipboardSet = std::vector<ClipSlot>;

/** Every section key's slots, ordered by code point as the JSON text lists them. */
using Clipboards = std::map<juce::String, ClipboardSet>;

constexpr int clipSlotsPerSection = 8;

/** Every section of clipSections() with eight empty slots named "Entry 1" to "Entry 8", and nothing else. */
Clipboards defaultClipboards();

/** One line of JSON: per key, an array of {"name": ..., "values": [...] or null}. */
juce::String clipboardsJsonText (const Clipboards& clipboards);

/** What applyClipboardsJson reads at most. The clipboards' text nests four deep and holds some 10 KB, at most about
    50 KB (every slot of the 14 sections filled, each name 24 characters beyond U+FFFF); the bounds leave room for a
    text made by hand. A longer text, such as a file picked by mistake, is refused unread: read, it would take up
    to some 30 times its size as a tree (4 MiB of empty arrays take 120 MB and under a second). */
constexpr size_t maxClipboardsJsonBytes = 4 * 1024 * 1024;
constexpr int maxClipboardsJsonDepth = 64;

/** Fills slots of keys already in the map from JSON text made by clipboardsJsonText. False, with nothing
    changed, when the text is not a JSON object or is over a bound above; inside an object, wrong types give
    default names, empty slots or skipped keys, and numbers beyond the int range are clamped. */
bool applyClipboardsJson (const juce::String& json, Clipboards& clipboards);
