#pragma once

#include "Program.h"

#include <optional>

/** The program in a file that holds exactly one program message of either layout; none for anything else,
    and the file is read only when its size is one of the two. */
std::optional<Program> readProgramFile (const juce::File& file);

/** Where Save proposes to write a program: its name, less what no file name may hold, in the user's documents
    folder. */
juce::File proposedProgramFile (const juce::String& programName);
