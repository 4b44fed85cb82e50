/*
 * Turns a file into a Program through ever costlier tests, its size, its bytes, then the parse,
 * where any failure gives none, and builds the file that Save proposes.
 */
#include "ProgramFile.h"

#include "EditorTexts.h"
#include "FileNameStem.h"

std::optional<Program> readProgramFile (const juce::File& file)
{
    const auto size = file.getSize();

    if (! file.existsAsFile() || (size != programSysExSize && size != legacyProgramSysExSize))
        return std::nullopt;

    juce::MemoryBlock bytes;

    // The file may change between the size query and the read, so the bytes read are counted
    // again.
    if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != size)
        return std::nullopt;

    Program program;

    if (! program.fromSysEx (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize()))
        return std::nullopt;

    return program;
}

juce::File proposedProgramFile (const juce::String& programName)
{
    return proposedFile (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                         programName,
                         EditorTexts::unnamedProgramFile,
                         EditorTexts::programFileSuffix);
}
