#pragma once

#include <juce_core/juce_core.h>

/** What the store of banks and clipboards tells the status line of every instance. */
namespace StoreTexts
{
    inline const juce::String waitingForLock { "Settings file in use by another program: changes wait to be saved" };
    inline const juce::String waitingToRead { "Settings file can't be read: changes wait to be saved" };
    inline const juce::String waitingToWrite { "Settings file can't be written: changes wait to be saved" };
    inline const juce::String waitedAndSaved { "Changes that waited are saved" };
    inline const juce::String readAgain { "Settings file read again" };
    inline const juce::String keptFromLastClose { "Changes that couldn't be saved at the last close are saved now" };
    inline const juce::String programChangedElsewhere { "The program changed in another instance: nothing done" };

    inline juce::String setAside (const juce::File& keptAs)
    {
        return "Unreadable settings file set aside as " + keptAs.getFileName();
    }

    inline juce::String tooLargeSetAside (const juce::File& keptAs)
    {
        return "Settings file over 32 MB set aside as " + keptAs.getFileName();
    }

    inline juce::String mended (const juce::File& keptAs)
    {
        return "Settings file mended; the original is kept as " + keptAs.getFileName();
    }
} // namespace StoreTexts
