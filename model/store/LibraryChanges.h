#pragma once

#include "BankEditing.h"
#include "Library.h"
#include "Program.h"

/*
    The changes views make to the shared store, each one a Library::Change: it runs on what the settings file holds
    when it is written, which may be after another process changed it, so it names what the user acted on by the
    bytes they saw. A change that no longer finds them changes nothing and says so on the status line.
*/
namespace LibraryChanges
{
    using ProgramBytes = std::array<juce::uint8, programSysExSize>;

    /** The programs found in a program or bank file, added at the end of a bank (see appendProgramsFromFile). */
    Library::Change appendFromFile (int bank, std::vector<ProgramEntry> found, juce::String fileName);

    /** A program received from the synth, added at the end of a bank. */
    Library::Change appendReceived (int bank, Program program);

    Library::Change renameBank (int bank, juce::String name);
    Library::Change clearBank (int bank);
    Library::Change sortBank (int bank, BankOrder order);

    /** The program shown with these bytes at this index gets a new name or category, wherever it is now. */
    Library::Change renameProgram (int bank, int index, ProgramBytes shown, juce::String name);
    Library::Change setProgramCategory (int bank, int index, ProgramBytes shown, int category);

    /** The programs selected in source, as the library shows them now, dropped into target (see dropSelection);
        when either bank differs by the time it is written, nothing is dropped. */
    Library::Change dropSelection (const Library& shown, int source, int target, int dropIndex, bool copy);

    /** A clipboard slot's values or name; nothing when the slot isn't there. */
    Library::Change storeClipSlot (juce::String sectionKey, int slot, std::vector<int> values);
    Library::Change renameClipSlot (juce::String sectionKey, int slot, juce::String name);

    /** The slots a clipboards text fills (see applyClipboardsJson), or every slot back to its default. */
    Library::Change importClipboards (juce::String json);
    Library::Change resetClipboards();

    /** Where the program shown with these bytes at this index is now: that index when it still holds them, else
        the first entry that does; -1 when none does. */
    int findShownProgram (const Bank& bank, int index, const ProgramBytes& shown);
} // namespace LibraryChanges
