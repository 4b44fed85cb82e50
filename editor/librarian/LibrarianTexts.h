/*
 * Holds the fixed wording of the librarian page as shared strings, and builds the few texts that
 * depend on a count, a bank or a file. The strings are inline objects, one of each for the whole
 * program, constructed at start-up; initialisers of other globals shouldn't rely on them.
 */
#pragma once

#include <juce_core/juce_core.h>

// What the librarian page says; the page and its tests use the same words.
namespace LibrarianTexts
{
    inline const juce::String loadTitle { "Load bank or program" };
    inline const juce::String saveBankTitle { "Save bank" };
    inline const juce::String saveProgramTitle { "Save program" };
    inline const juce::String filePattern { "*.syx" };
    // Both suffixes end in .syx, so files saved under them match filePattern and show up in the
    // load dialog.
    inline const juce::String bankFileSuffix { ".MM2-BANK.syx" };
    inline const juce::String programFileSuffix { ".MM2-PGM.syx" };
    inline const juce::String unnamedProgramFile { "program" };
    inline const juce::String notSysExFile { "Not a MicroMonsta 2 SysEx file" };

    inline const juce::String clearTitle { "Clear bank" };
    inline const juce::String clearQuestion { "Delete all programs of this bank?" };

    inline const juce::String sendTitle { "Send bank" };
    inline const juce::String sendEmpty { "Bank is empty, no presets to send." };
    inline const juce::String sendNeedsUsb { "Sending a bank needs the MicroMonsta 2 USB port (Setup)." };

    inline juce::String sendQuestion (int programs)
    {
        return "On MM2, open \"U03 Store Pgms\", select the first preset to overwrite and briefly hold \"Yes\".\n"
               "Send all "
               + juce::String (programs) + " presets of this bank?";
    }

    // Bank indexes count from zero and the name from one: index 0 gives "bank-1".
    inline juce::String unnamedBankFile (int bankIndex) { return "bank-" + juce::String (bankIndex + 1); }
    inline juce::String writeFailed (const juce::File& file) { return "Could not write " + file.getFullPathName(); }

    inline const juce::String receiveTooltip { "Programs received from the MicroMonsta 2 are added to this bank" };
    inline const juce::String syxTooltip { "Download program as .syx file" };
    inline const juce::String partATooltip { "Send program to editor/MM2 part A" };
    inline const juce::String partBTooltip { "Send program to editor/MM2 part B" };

    // BankColumn has enumerators with these same three names; inside that class the bare name
    // means the box's item id, so the text needs its LibrarianTexts prefix.
    inline const juce::String sortPrompt { "Select sort order" };
    inline const juce::String sortByName { "Alphabetical" };
    inline const juce::String sortByCategory { "Category" };
} // namespace LibrarianTexts
