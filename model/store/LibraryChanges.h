#pragma once

#include "LibraryChange.h"
#include "Program.h"

/* The changes views make to the shared store (see LibraryChange), made from what the views show. */
namespace LibraryChanges
{
    /** The programs found in a program or bank file, added at the end of a bank; an empty bank takes the file's
        name up to its first ".". */
    LibraryChange appendFromFile (int bank, const std::vector<ProgramEntry>& found, const juce::String& fileName);

    /** A program received from the synth, added at the end of a bank as a message with no part. */
    LibraryChange appendReceived (int bank, const Program& program);

    LibraryChange renameBank (int bank, const juce::String& name);
    LibraryChange clearBank (int bank);
    LibraryChange sortBank (int bank, BankOrder order);

    /** The program shown with these bytes at this index gets a new name or category, wherever it is now. */
    LibraryChange renameProgram (int bank, int index, const ProgramBytes& shown, const juce::String& name);
    LibraryChange setProgramCategory (int bank, int index, const ProgramBytes& shown, int category);

    /** The programs selected in source, as the content shows them now, dropped into target (see dropSelection);
        when either bank holds other programs by the time it is written, nothing is dropped. */
    LibraryChange dropSelection (const LibraryContent& shown, int source, int target, int dropIndex, bool copy);

    /** A clipboard slot's values or name; nothing when the slot isn't there. */
    LibraryChange storeClipSlot (const juce::String& sectionKey, int slot, std::vector<int> values);
    LibraryChange renameClipSlot (const juce::String& sectionKey, int slot, const juce::String& name);

    /** The slots a clipboards text fills (see applyClipboardsJson), or every slot back to its default. */
    LibraryChange importClipboards (const juce::String& json);
    LibraryChange resetClipboards();
} // namespace LibraryChanges
