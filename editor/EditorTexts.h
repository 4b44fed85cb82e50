/*
 * Holds the editor's visible words as shared juce::String constants, plus one function for the
 * text that needs a number. As inline variables they are one object each across the whole program,
 * so code can work with their addresses, as the button table in PageLayout.cpp does. Several are
 * fragments whose leading or trailing spaces matter once they are joined to other text.
 */
#pragma once

#include <juce_core/juce_core.h>

// The words the editor window shows: the header, the program actions and their boxes. Tests read the same
// constants.
namespace EditorTexts
{
    inline const juce::String title { "SORVANE" };
    inline const juce::String subtitleStart { "MicroMonsta 2 editor & librarian  " };
    // The escaped bytes form one UTF-8 character, so the literal goes through CharPointer_UTF8:
    // juce::String's plain char constructor expects ASCII. The space after the last escape also
    // ends it; an F directly behind it would be read as another hex digit.
    inline const juce::String firmwarePrefix { juce::CharPointer_UTF8 ("  \xc2\xb7  FW ") };

    inline const juce::String partATooltip { "Edit Program Part A" };
    inline const juce::String partBTooltip { "Edit Program Part B" };
    inline const juce::String advanced { "ADVANCED" };
    inline const juce::String hideAdvanced { "HIDE ADVANCED" };
    inline const juce::String advancedTooltip { "Show / hide Arpeggiator, Knobs assignments and Keyboard" };

    inline const juce::String hostMidiOutput { "Host MIDI output" };
    inline const juce::String plusUsbSysEx { " + USB SysEx" };
    inline const juce::String usbPrefix { "USB: " };
    inline const juce::String usbPortNotFound { "USB port not found" };
    inline const juce::String separator { "  |  " };

    inline const juce::String loadTooltip { "Load program from SysEx file" };
    inline const juce::String saveTooltip { "Save program to SysEx file" };
    inline const juce::String initTooltip { "Initialize program to defaults" };
    inline const juce::String sendTooltip { "Send entire program to Micromonsta 2 (requires firmware v2.7)" };
    inline const juce::String fetchTooltip { "Fetch entire program from Micromonsta 2 (requires firmware v2.7)" };
    inline const juce::String randTooltip { "Random patch: 25% or 50% vary the current sound, 100% makes a new one" };
    // The 8 repeats the limit set on nameEditor in SorvaneEditor::buildProgramSection; change both
    // together.
    inline const juce::String nameTooltip { "Program Name (8 Characters)" };

    inline const juce::String loadTitle { "Load program" };
    inline const juce::String saveTitle { "Save program" };
    inline const juce::String programPattern { "*.syx" };
    // Ends in .syx, so a file named with this suffix also matches programPattern.
    inline const juce::String programFileSuffix { ".MM2-PGM.syx" };
    inline const juce::String unnamedProgramFile { "program" };
    inline const juce::String loadBoxTitle { "Load" };
    inline const juce::String notAProgram { "Error loading file: not a MicroMonsta 2 program" };
    inline const juce::String saveBoxTitle { "Save" };
    inline const juce::String saveFailed { "Error saving file: it could not be written" };
    inline const juce::String initBoxTitle { "Init" };
    inline const juce::String initQuestion { "Load initialization values for all parameters. Are you sure?" };

    inline const juce::String randomHeader { "Random patch" };
    inline const juce::String randomSmall { "25%  (small variation)" };
    inline const juce::String randomBigger { "50%  (bigger variation)" };
    inline const juce::String randomNew { "100%  (new patch)" };

    inline const juce::String matrixBoxTitle { "Modulation" };
    // matrixFull (8) reads "The modulation matrix is full (8 routes): remove one first." The count
    // comes from the caller, so the text does not fix the limit.
    inline juce::String matrixFull (int slots) { return "The modulation matrix is full (" + juce::String (slots) + " routes): remove one first."; }

    inline const juce::String modulateWith { "Click to show, drag onto a knob to modulate with " };
    inline const juce::String tabDropHint { "Click to show. Drop a section title here to copy it" };
} // namespace EditorTexts
