#pragma once

#include "LibraryChange.h"

/**
    Changes a store couldn't write before it closed, kept beside the settings file ("Sorvane-unsaved.settings",
    "Sorvane-unsaved(2).settings" ...) for the next start, which makes them on what the file holds then, so that
    nothing another instance did meanwhile is undone. A kept file has the settings file's own form: a value per
    change ("change00001" ...), each a line of JSON. An earlier version kept whole values instead; those come back as
    one change that sets them.
*/
namespace KeptChanges
{
    /** The bytes of a kept file holding these changes, in order. */
    juce::MemoryBlock fileBytes (const std::vector<LibraryChange>& changes);

    /** The changes a kept file's values hold, in order. False when one of them can't be read: the file is then kept
        aside as it is rather than half taken in. */
    bool read (const SettingsValues& values, std::vector<LibraryChange>& changes);

    /** The kept files beside the settings file, oldest first. */
    std::vector<juce::File> filesBeside (const juce::File& settings);

    /** The name for the next kept file. */
    juce::File unusedFileBeside (const juce::File& settings);

    /** One change as its line of JSON, and back; nullopt when the text isn't one. */
    juce::String toJson (const LibraryChange& change);
    std::optional<LibraryChange> fromJson (const juce::String& text);
} // namespace KeptChanges
