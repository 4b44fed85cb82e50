#pragma once

#include <juce_core/juce_core.h>

/** What the store of banks and clipboards tells the status line of every instance. */
namespace StoreTexts
{
    inline const juce::String waitingForLock { "Settings file in use by another program: changes wait to be saved" };
    inline const juce::String waitingToRead { "Settings file can't be read: changes wait to be saved" };
    inline const juce::String waitedAndSaved { "Changes that waited are saved" };
    inline const juce::String readAgain { "Settings file read again" };
    inline const juce::String keptFromLastClose { "Changes that couldn't be saved at the last close are saved now" };
    inline const juce::String programChangedElsewhere { "The program changed in another instance: nothing done" };
    inline const juce::String folderNotWritable { "Settings folder can't be written: changes are not saved" };
    inline const juce::String folderCantBeWritten { "Settings folder can't be written: changes are lost at close unless it is mended" };
    inline const juce::String tooLargeToSave { "Changes not saved: the settings file would pass 32 MB" };
    inline const juce::String clipboardsUnreadable { "Stored clipboards can't be read: they are kept as they are" };

    /** Why the settings file can't be written: "the disk is full", "it is read-only", or the system's reason. */
    inline juce::String cantWrite (const juce::String& why)
    {
        return "Settings file can't be written: " + why;
    }

    inline juce::String bankFull (const juce::String& bankName)
    {
        return bankName + " is full: a bank holds at most 10,000 programs";
    }

    /** A bank had no room for programs added or dropped into it: they are in a bank file beside the settings. */
    inline juce::String programsThatDidntFit (size_t count)
    {
        return count == 1 ? juce::String ("1 program that didn't fit is") : juce::String ((int) count) + " programs that didn't fit are";
    }

    inline juce::String notAddedKeptIn (const juce::String& bankName, size_t count, const juce::String& fileName)
    {
        return bankName + " is full: " + programsThatDidntFit (count) + " in " + fileName;
    }

    /** ... or, where no bank file could be written (why), in a kept file that the next start takes in. */
    inline juce::String notAddedKeptForNextStart (const juce::String& bankName, size_t count, const juce::String& fileName, const juce::String& why)
    {
        return bankName + " is full: " + programsThatDidntFit (count) + " kept in " + fileName + " for the next start, as no bank file can be written (" + why + ")";
    }

    /** What waited at a close couldn't be kept beside the settings file for the next start, even written again. */
    inline juce::String notKept (const juce::String& why)
    {
        return "Changes can't be kept for the next start (" + why + "): they are not saved";
    }

    /** Something other than a lock file is at the lock's place (a folder, a file that can't be opened). */
    inline juce::String lockUnusable (const juce::String& lockFileName, const juce::String& why)
    {
        return lockFileName + " can't be used as the settings lock (" + why + "): changes wait to be saved";
    }

    inline juce::String setAside (const juce::String& keptAs)
    {
        return "Unreadable settings file set aside as " + keptAs;
    }

    inline juce::String tooLargeSetAside (const juce::String& keptAs)
    {
        return "Settings file over 32 MB set aside as " + keptAs;
    }

    inline juce::String mended (const juce::String& keptAs)
    {
        return "Settings file mended; the original is kept as " + keptAs;
    }

    /** Kept changes that can't be read: set aside under this name, or left where they are. */
    inline juce::String keptUnreadable (const juce::String& fileName)
    {
        return "Changes kept at an earlier close can't be read: see " + fileName;
    }

    inline juce::String clipboardsKeptAs (const juce::String& key)
    {
        return "Stored clipboards that couldn't be read are kept in the settings file as " + key;
    }
} // namespace StoreTexts
