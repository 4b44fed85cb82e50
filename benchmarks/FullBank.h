#pragma once

#include "Program.h"
#include "RandomPatch.h"

/** 128 different programs, as a full bank holds them. */
inline std::vector<Program> fullBank()
{
    juce::Random random (128);
    std::vector<Program> programs { Program() };

    while (programs.size() < 128)
        programs.push_back (randomizeProgram (programs.back(), 0.5f, random));

    return programs;
}

/** The bytes of a bank file of a full bank, in either layout. */
inline juce::MemoryBlock fullBankFile (bool legacy)
{
    juce::MemoryBlock bytes;

    for (auto& program : fullBank())
    {
        if (legacy)
        {
            const auto message = program.toLegacySysEx (-1);
            bytes.append (message.data(), message.size());
        }
        else
        {
            const auto message = program.toSysEx (-1);
            bytes.append (message.data(), message.size());
        }
    }

    return bytes;
}
