#pragma once

#include "LibraryChange.h"

#include <set>

/**
    The settings file as the store's thread holds it: every value as the file has it, and what the keys the store
    knows hold, with the changes made since the file was read. A change costs what it changes: only the values of the
    keys it touched are made anew, once, when the file's bytes are next asked for. Keys this version doesn't know, and
    a bank's older "data", stay as they are.
*/
class StoredSettings
{
public:
    /** No file: no values, the default content. */
    StoredSettings() = default;

    explicit StoredSettings (SettingsValues fileValues);

    const LibraryContent& content() const noexcept { return held; }

    /** Makes the change. Clipboards this version couldn't read are kept under a key of their own before a change
        makes new ones of them, and the note says so. */
    ChangeOutcome apply (const LibraryChange& change);

    juce::String valueOf (const juce::String& key) const;

    /** Sets a value of the store's own bookkeeping; an empty one takes the key away. */
    void setValue (const juce::String& key, const juce::String& value);

    /** The bytes of a file holding every value. */
    juce::MemoryBlock fileBytes();

private:
    juce::String freeKey (const juce::String& base) const;

    SettingsValues values;
    LibraryContent held;
    std::set<juce::String> changedKeys; // their values are made anew from held
};
