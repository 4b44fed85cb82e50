/*
 * Checks the processor as a host sees it, without running audio: its parameter list, text
 * conversion, clamping, fixed answers and shared library. The host's flat list holds all of part 0
 * and then all of part 1, both in the order of paramDefs, and most tests find a parameter by that
 * position or by its table index. Raw table values, normalised host values and displayed texts are
 * three views of one setting, and the tests convert between them.
 */
#include "LegacyConversion.h"
#include "PartParameters.h"
#include "SorvaneProcessor.h"

#include <gtest/gtest.h>

namespace
{
    // Finds a parameter by its place in the host's list: part * numParams skips the parts before
    // it. The id must exist in the table and the entry must be a ranged parameter, since the cast
    // result is dereferenced unchecked.
    juce::RangedAudioParameter& hostParameter (SorvaneProcessor& p, int part, const char* id)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[part * numParams + findParam (id)]);
    }
}

TEST (ProcessorCore, ExposesBothPartsInTableOrder)
{
    SorvaneProcessor p;
    auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 2 * numParams);

    for (int part = 0; part < 2; ++part)
    {
        for (int index = 0; index < numParams; ++index)
        {
            auto& def = paramDefs()[(size_t) index];
            auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[part * numParams + index]);
            ASSERT_NE (param, nullptr);
            SCOPED_TRACE (param->getParameterID());

            EXPECT_EQ (param->getParameterID(), partLetter (part) + "_" + def.id);
            EXPECT_EQ (param->getName (100), partLetter (part) + " " + def.name);
            // Both ends of the range count as steps, so 0 to 255 gives 256.
            EXPECT_EQ (param->getNumSteps(), def.rangeMax() - def.rangeMin() + 1);
            EXPECT_EQ (p.getParam (part, index), def.clamp (def.defaultValue));
            EXPECT_EQ ((dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr), (def.choices != nullptr));
        }
    }

    EXPECT_EQ (params.getFirst()->getName (100), "A Layer category");
    EXPECT_EQ (params.getLast()->getName (100), "B Filter response (firmware 2)");
}

TEST (ProcessorCore, HostTextsConvertBothWays)
{
    SorvaneProcessor p;

    // Holds the text a host passes in, the raw value it must give and the text that raw value
    // shows.
    struct Case { const char* id; const char* text; int raw; const char* shown; };

    // Raw and shown values differ by an offset: "-3" is 61 where 64 shows as 0, and a tempo of 120
    // is 80 where 0 shows as 40. A text of "99" would be 163, which is clamped to 88 and shown as
    // 24.
    const Case cases[] = {
        { "kot", "-3",     61, "-3" },
        { "o1c", "-3",     61, "-3" },
        { "o1c", "abc",    64, "0" },      // no leading number: the display offset, clamped
        { "o1c", "99",     88, "24" },     // past the range: clamped
        { "bpm", "120",    80, "120" },
        { "fen", " -99dB", 29, "-99" },
        { "ale", "16",     15, "16" },
        { "drv", "0",      0,  "Off" },
        // The offset is added in 64 bits: the extremes of int clamp to their own end of the range.
        { "mix", "2147483647",  88, "24" },
        { "bpm", "-2147483648", 0,  "40" },
        { "mix", "-99999999999999999999", 40, "-24" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " '" + c.text + "'");
        auto& param = hostParameter (p, 1, c.id);
        auto normalised = param.getValueForText (c.text);
        // The host side works with normalised floats, so the result is rounded before it is
        // compared with the integer raw value.
        EXPECT_EQ (juce::roundToInt (param.convertFrom0to1 (normalised)), c.raw);
        EXPECT_EQ (param.getText (normalised, 32), juce::String (c.shown));
    }

    auto& category = hostParameter (p, 0, "cat");
    // Shows the untouched default, raw value 13, as its choice text rather than as a number.
    EXPECT_EQ (category.getCurrentValueAsText(), "User1");
}

TEST (ProcessorCore, SetParamClampsIntoTheRange)
{
    SorvaneProcessor p;
    const int cutoff = findParam ("cut");
    const int category = findParam ("cat");

    p.setParam (0, cutoff, 400);
    EXPECT_EQ (p.getParam (0, cutoff), 255);
    p.setParam (0, cutoff, -5);
    EXPECT_EQ (p.getParam (0, cutoff), 0);
    p.setParam (1, category, 99);
    EXPECT_EQ (p.getParam (1, category), 15);
    // Part 0 still holds its default of 13, so the clamped write to part 1 did not reach it.
    EXPECT_EQ (p.getParam (0, category), 13);
}

TEST (ProcessorCore, IntegerDefaultOutsideItsRangeIsClamped)
{
    PartChanges changes;
    // The default of 90 lies above the range of 10 to 20. It is clamped to 20, which is the top of
    // the range and therefore 1.0 once normalised.
    const ParamDef odd { "zz", 1, 1, false, "Odd", "Odd", 10, 20, 0, 90, nullptr };

    auto param = makePartParameter (0, 0, odd, changes);
    EXPECT_FLOAT_EQ (param->getDefaultValue(), 1.0f);
}

TEST (ProcessorCore, FixedAnswersToTheHost)
{
    SorvaneProcessor p;

    EXPECT_EQ (p.getName(), "Sorvane");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.midiRoute.load(), 0);
    EXPECT_EQ (p.firmwareVersion.load(), 3);
}

TEST (ProcessorCore, InstancesShareOneLibraryUntilTheLastGoes)
{
    // A weak pointer observes the library without owning it. A shared pointer here would keep the
    // store alive and the check after the block would fail.
    std::weak_ptr<Library> shared;

    {
        SorvaneProcessor first, second;
        EXPECT_EQ (first.library, second.library);
        shared = first.library;
    }

    EXPECT_TRUE (shared.expired()) << "the last instance to go releases the store";
}

TEST (ProcessorCore, FirmwareTwoKeepsWhatItsSynthCanHold)
{
    SorvaneProcessor p;
    // Counts the parameters for which a value was snapped, so that the test cannot pass by finding
    // none.
    int snapped = 0;

    // The first value of each parameter that firmware 2 cannot hold and that does not come back as itself.
    for (int index = 0; index < numParams; ++index)
    {
        auto& def = paramDefs()[(size_t) index];

        for (int value = def.rangeMin(); value <= def.rangeMax(); ++value)
        {
            // Converts the value to firmware 2 and back, which gives the nearest thing that synth
            // can hold, expressed in current numbering.
            const auto kept = legacyToCurrentValue (def.id, currentToLegacyValue (def.id, value));

            if (isLegacyRepresentable (index, value) || kept == value)
                continue;

            SCOPED_TRACE (juce::String (def.id) + " " + juce::String (value));
            // The version has to be set before setParam, because the value is snapped as it is
            // stored. Setting the same value again under firmware 3 must then store it unchanged.
            p.firmwareVersion = 2;
            p.setParam (0, index, value);
            EXPECT_EQ (p.getParam (0, index), def.clamp (kept));

            p.firmwareVersion = 3;
            p.setParam (0, index, value);
            EXPECT_EQ (p.getParam (0, index), value) << "firmware 3 holds it as it is";

            ++snapped;
            // One such value per parameter is enough, so the search moves on to the next
            // parameter.
            break;
        }
    }

    EXPECT_GT (snapped, 0);
}
