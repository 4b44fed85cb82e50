#include "FuzzSupport.h"
#include "Program.h"

// A program message from a file or the synth: the decoder takes either layout or leaves the program alone, every
// value it keeps is in range, and what it keeps survives the trip back to bytes.

namespace
{
    bool inRange (const Program& program)
    {
        auto& defs = paramDefs();

        if (program.values.size() != defs.size())
            return false;

        for (size_t i = 0; i < defs.size(); ++i)
            if (program.values[i] != defs[i].clamp (program.values[i]))
                return false;

        return true;
    }

    bool accepted (const juce::uint8* data, int size)
    {
        return isProgramSysEx (data, size, programSysExSize) || isProgramSysEx (data, size, legacyProgramSysExSize);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto count = (int) size;

    const Program init;
    Program program;

    if (! program.fromSysEx (bytes, count))
    {
        fuzz::require (! accepted (bytes, count), "a valid message was refused");
        fuzz::require (program.values == init.values && program.name == init.name,
                       "a refused message changed the program");
        return 0;
    }

    fuzz::require (accepted (bytes, count), "an invalid message was decoded");
    fuzz::require (inRange (program), "a decoded value lies outside its range");
    fuzz::require (program.name.length() <= programNameLength, "a decoded name is longer than the message holds");

    const auto current = program.toSysEx (-1);
    const auto legacy = program.toLegacySysEx (-1);
    fuzz::require (isProgramSysEx (current.data(), programSysExSize, programSysExSize),
                   "toSysEx wrote an invalid message");
    fuzz::require (isProgramSysEx (legacy.data(), (int) legacy.size(), legacyProgramSysExSize),
                   "toLegacySysEx wrote an invalid message");

    auto again = program;
    fuzz::require (again.fromSysEx (current.data(), programSysExSize) && again.values == program.values,
                   "a decoded program changed on its way through the 216-byte layout");

    // One trip through firmware 2 may clamp what firmware 2 can't hold; after that the program must be stable.
    Program once, twice;
    once.fromSysEx (legacy.data(), (int) legacy.size());
    const auto onceBytes = once.toLegacySysEx (-1);
    twice.fromSysEx (onceBytes.data(), (int) onceBytes.size());
    fuzz::require (twice.values == once.values, "a program kept changing on its way through the 176-byte layout");

    return 0;
}
