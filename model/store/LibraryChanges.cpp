/*
 * Packs what a view passes into the matching LibraryChange and alters no content itself. Indexes,
 * slots and texts go in as given, since applyChange deals with them when the change is made. Only
 * dropSelection reads the shown content, to record the selection and the state of both banks.
 */
#include "LibraryChanges.h"

namespace LibraryChanges
{
    LibraryChange appendFromFile (int bank, const std::vector<ProgramEntry>& found, const juce::String& fileName)
    {
        AddPrograms change { bank, {}, fileName };
        change.programs.reserve (found.size());

        // Only the bytes travel; whatever else an entry holds, such as its selection, stays
        // behind.
        for (const auto& entry : found)
            change.programs.push_back (entry.data);

        return change;
    }

    LibraryChange appendReceived (int bank, const Program& program)
    {
        // The empty file name keeps an empty bank from being renamed, and keeps the name's key out
        // of keysOf.
        return AddPrograms { bank, { program.toSysEx (-1) }, {} };
    }

    LibraryChange renameBank (int bank, const juce::String& name)
    {
        return RenameBank { bank, name };
    }

    LibraryChange clearBank (int bank)
    {
        return ClearBank { bank };
    }

    LibraryChange sortBank (int bank, BankOrder order)
    {
        return SortBank { bank, order };
    }

    LibraryChange renameProgram (int bank, int index, const ProgramBytes& shown, const juce::String& name)
    {
        return RenameProgram { bank, index, shown, name };
    }

    LibraryChange setProgramCategory (int bank, int index, const ProgramBytes& shown, int category)
    {
        return SetProgramCategory { bank, index, shown, category };
    }

    LibraryChange dropSelection (const LibraryContent& shown, int source, int target, int dropIndex, bool copy)
    {
        DropSelection change { source, target, dropIndex, copy, {}, 0, 0 };
        const auto inRange = [] (int bank)
        {
            return juce::isPositiveAndBelow (bank, 3);
        };

        // Guards the array accesses below. The change returned has no selection, and applyChange
        // finds no bank for it and does nothing.
        if (! inRange (source) || ! inRange (target))
            return change;

        const auto& from = shown.banks[(size_t) source];

        for (size_t i = 0; i < from.entries.size(); ++i)
            if (from.entries[i].selected)
                change.selected.push_back ((int) i);

        // Taken from the same content as the indexes above, so that equal fingerprints later mean
        // the indexes still point at the same programs.
        change.sourceSeen = bankFingerprint (from);
        change.targetSeen = source == target ? change.sourceSeen : bankFingerprint (shown.banks[(size_t) target]);
        return change;
    }

    LibraryChange storeClipSlot (const juce::String& sectionKey, int slot, std::vector<int> values)
    {
        return StoreClipSlot { sectionKey, slot, std::move (values) };
    }

    LibraryChange renameClipSlot (const juce::String& sectionKey, int slot, const juce::String& name)
    {
        return RenameClipSlot { sectionKey, slot, name };
    }

    LibraryChange importClipboards (const juce::String& json)
    {
        return ImportClipboards { json };
    }

    LibraryChange resetClipboards()
    {
        return ResetClipboards {};
    }
} // namespace LibraryChanges
