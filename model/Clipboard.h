#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** One clipboard slot: the values of one section instance's parameters, in the section's id order. */
struct ClipSlot
{
    juce::String name;
    std::vector<int> values;    // empty: the slot holds nothing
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

/** Fills slots of keys already in the map from JSON text made by clipboardsJsonText. False, with nothing
    changed, when the text is not a JSON object; inside an object, wrong types give default names, empty
    slots or skipped keys, and numbers beyond the int range are clamped. */
bool applyClipboardsJson (const juce::String& json, Clipboards& clipboards);
