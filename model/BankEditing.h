#pragma once

#include "LibraryBank.h"

struct Program;

/*
    What the librarian does to a bank's programs. Each operation checks its indexes against the bank as it is
    at the call, since a view may still show rows of a bank that has since changed, and returns whether it
    changed anything; the caller then saves the banks, which tells every view.
*/

/** The name a bank gets when it is cleared, and that it starts with: "Bank " + (index + 1). */
juce::String defaultBankName (int bankIndex);

/** The program's name as the librarian shows it: bytes 8 to 15, cut at a zero byte, trailing spaces removed. */
juce::String programName (const ProgramEntry& entry);

/** The program's category: byte 16 of its message. */
int programCategory (const ProgramEntry& entry);

/** Writes a name typed by the user with the codec's name rule. False, changing nothing, when the index is not
    an entry of the bank or the text is the name already shown. */
bool renameProgram (Bank& bank, int index, const juce::String& text);

/** Sets a program's category (0 to 15, an index into the category list). False, changing nothing, for an
    index outside the bank or a category outside the list. */
bool setProgramCategory (Bank& bank, int index, int category);

enum class BankOrder
{
    byName, // natural order (1, 9, 10), letters compared ignoring case
    byCategory // category first, then name as above
};

/** A stable sort; each program keeps its selected flag, the anchor stays as it was. */
void sortBank (Bank& bank, BankOrder order);

/** Removes every program, drops the selection and gives the bank its default name back. */
void clearBank (Bank& bank, int bankIndex);

/** The programs found in the bytes of a program or bank file (either layout, stray bytes skipped), unselected. */
std::vector<ProgramEntry> programsInFile (const void* data, size_t size);

/** Appends programs found in a file at the end of the bank. A bank that had no programs takes the file's name up
    to its first ".". With none the bank is unchanged. */
void appendProgramsFromFile (Bank& bank, const std::vector<ProgramEntry>& found, const juce::String& fileName);

/** Both of the above; returns how many programs were found. */
int appendProgramsFromFile (Bank& bank, const void* data, size_t size, const juce::String& fileName);

/** Appends one program, as a 216-byte message with no part, unselected. */
void appendProgram (Bank& bank, const Program& program);

/** What a program drag description starts with; the bank index follows. */
inline constexpr const char* programDragPrefix = "prog:";

/** The bank a program drag description ("prog:" + bank index) names; -1 when it is not such a description
    or names no bank of the three. */
int draggedBankIndex (const juce::String& description);

/**
    Drops the selected programs of source into target at dropIndex (a gap: 0 is above the first program, a
    negative index or one past the end appends). A move takes them out of source and keeps the insertion point
    between the same two unselected programs when both are one bank; a copy leaves source as it is. Both banks
    end with no selection. False, changing nothing, when source has no selected program.
*/
bool dropSelection (Bank& source, Bank& target, int dropIndex, bool copy);
