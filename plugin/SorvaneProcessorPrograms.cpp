/*
 * Moves whole programs between a part's host parameters and the rest of the plugin, and keeps part
 * names and the firmware generation. Randomizing reads a part with getProgram and writes it back
 * through loadProgram, so it takes the same path as any program not from the synth. Names sit
 * behind namesLock, and a flag per part says whether its name still has to be sent.
 */
#include "SorvaneProcessor.h"

#include "RandomPatch.h"
#include "StatusTexts.h"

Program SorvaneProcessor::getProgram (int part) const
{
    Program program;
    program.name = getPartName (part);

    for (int index = 0; index < numParams; ++index)
        program.values[(size_t) index] = getParam (part, index);

    return program;
}

void SorvaneProcessor::loadProgram (int part, const Program& program, bool fromSynth)
{
    auto& defs = paramDefs();

    // What came from the synth must not go back to it: the pass stays off the part until every value is
    // recorded as sent. Any other program goes out as the pass finds it, value by value.
    if (fromSynth)
        loadGates[(size_t) part].beginLoad();

    for (int index = 0; index < numParams; ++index)
    {
        auto& param = hostParam (part, index);
        // Clamped in the parameter's own units first, because the host takes a 0 to 1 value.
        const auto value = defs[(size_t) index].clamp (program.valueAt (index));
        param.setValueNotifyingHost (param.convertTo0to1 ((float) value));
    }

    {
        const juce::ScopedLock sl (namesLock);
        programNames[(size_t) part] = program.name;
    }

    if (fromSynth)
    {
        markPartSent (part);
        nameNeedsSending[(size_t) part].store (false);
        loadGates[(size_t) part].endLoad();
    }
    else if (hasUsbOutput())
    {
        // This clears the name flag only when the message went out.
        sendProgram (part);
    }
    else
    {
        nameNeedsSending[(size_t) part].store (true);
    }

    changes.sendChangeMessage();
}

void SorvaneProcessor::randomizePart (int part, float amount)
{
    juce::Random random;
    loadProgram (part, randomizeProgram (getProgram (part), amount, random), false);
}

juce::String SorvaneProcessor::getPartName (int part) const
{
    const juce::ScopedLock sl (namesLock);
    return programNames[(size_t) part];
}

void SorvaneProcessor::setPartName (int part, const juce::String& name)
{
    {
        const juce::ScopedLock sl (namesLock);
        // At most eight characters are kept; a shorter name stays whole.
        programNames[(size_t) part] = name.substring (0, 8);
    }

    nameNeedsSending[(size_t) part].store (true);
    changes.sendChangeMessage();
}

void SorvaneProcessor::setFirmwareVersion (int version)
{
    // Any version but 2 counts as 3: with 3 stored, a reported 7 changes nothing and sets no
    // status.
    const auto generation = version == 2 ? 2 : 3;

    if (firmwareVersion.exchange (generation) == generation)
        return;

    setStatus (StatusTexts::firmware (generation));
    changes.sendChangeMessage();
}
