#include "HostTest.h"
#include "ParamDef.h"

namespace
{
    struct Range
    {
        int min, max;

        float normalised (int raw) const    { return (float) (raw - min) / (float) (max - min); }
    };

    // Taken from the table's fields as the host parameters are meant to be built, not from ParamDef's own helpers.
    Range rangeOf (const ParamDef& def)
    {
        if (def.choices != nullptr)
            return { 0, def.choices->size() - 1 };

        return { def.minValue, def.maxValue };
    }

    juce::String partPrefix (int part, const char* separator)
    {
        return juce::String (part == 0 ? "A" : "B") + separator;
    }

    // The ID a DAW stores automation under: JUCE's VST3 wrapper hashes the parameter's identifier and clears the
    // top bit. Checking it pins the identifiers ("A_cat") without reaching into the plug-in.
    juce::String vst3ParamId (int part, const ParamDef& def)
    {
        const auto identifier = partPrefix (part, "_") + def.id;
        return juce::String ((juce::uint32) identifier.hashCode() & 0x7fffffffu);
    }

    /** Calls check with the host parameter of every table entry of both parts, found by its name. */
    template <typename Check>
    void forEachTableParameter (const TestHost& host, Check check)
    {
        const auto& defs = paramDefs();

        for (int part = 0; part < 2; ++part)
        {
            for (int index = 0; index < numParams; ++index)
            {
                const auto& def = defs[(size_t) index];
                const auto name = hostName (part, def);
                SCOPED_TRACE (name);

                if (auto* parameter = host.findParameter (name))
                    check (part, index, def, *parameter);
                else
                    ADD_FAILURE() << "no host parameter of this name";
            }
        }
    }
}

TEST_F (HostTest, EveryTableEntryIsAHostParameterOfEachPartAsTheTableDescribesIt)
{
    forEachTableParameter (*host, [] (int part, int index, const ParamDef& def,
                                      juce::HostedAudioProcessorParameter& parameter)
    {
        const auto range = rangeOf (def);

        EXPECT_EQ (parameter.getParameterIndex(), part * numParams + index);
        EXPECT_EQ (parameter.getParameterID(), vst3ParamId (part, def));
        EXPECT_FLOAT_EQ (parameter.getDefaultValue(),
                         range.normalised (juce::jlimit (range.min, range.max, def.defaultValue)));
        EXPECT_TRUE (parameter.isAutomatable());
        EXPECT_EQ (parameter.getLabel(), "");

        // One report per parameter: a wrong mapping would otherwise repeat for every value of its range.
        for (int raw = range.min; raw <= range.max; ++raw)
        {
            const auto text = parameter.getText (range.normalised (raw), 1024);

            if (text != def.valueText (raw))
            {
                ADD_FAILURE() << "raw " << raw << " reads \"" << text << "\", the table says \""
                              << def.valueText (raw) << "\"";
                break;
            }
        }
    });
}

// A host offers a stepped parameter as a list or a notched control and automates it in steps; one it believes
// continuous gets a smooth slider whose in-between positions the synth can't hold.
TEST_F (HostTest, EveryHostParameterStepsThroughItsWholeRange)
{
    forEachTableParameter (*host, [] (int, int, const ParamDef& def, juce::HostedAudioProcessorParameter& parameter)
    {
        const auto range = rangeOf (def);
        EXPECT_EQ (parameter.getNumSteps(), range.max - range.min + 1);
    });
}

TEST_F (HostTest, ValuesReadAsTheSynthShowsThem)
{
    struct Case
    {
        const char* name;
        Range range;
        int raw;
        const char* text;
    };

    const Case cases[] {
        { "A Layer tempo",                  { 0, 255 },  80,  "120" },
        { "B Layer tempo",                  { 0, 255 },  255, "295" },
        { "A Filter envelope 2",            { 29, 227 }, 29,  "-99" },
        { "B Filter envelope 2",            { 29, 227 }, 128, "0" },
        { "A Voice pitch bend range down",  { 52, 64 },  62,  "-2" },
        { "A Voice drive",                  { 0, 127 },  0,   "Off" },
        { "A Voice drive",                  { 0, 127 },  1,   "1" },
        { "A Layer category",               { 0, 15 },   13,  "User1" },
        { "B Oscillator 1 algorithm",       { 0, 15 },   6,   "Sawtooth" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " at raw " + juce::String (c.raw));

        auto* parameter = host->findParameter (c.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getText (c.range.normalised (c.raw), 1024), c.text);
    }
}

TEST_F (HostTest, TextTypedIntoTheHostComesBackAsTheValueItSet)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* shown;
    };

    const Case cases[] {
        { "A Layer tempo",          "120",  "120" },
        { "A Layer tempo",          "999",  "295" },   // clamped to the range
        { "A Oscillator 1 tune",    "-3",   "-3" },
        { "B Oscillator 1 tune",    "loud", "0" },     // no number: the display offset alone
        { "B Filter envelope 2",    "-99",  "-99" },
        { "A Voice drive",          "Off",  "Off" },
        { "A Layer category",       "Lead", "Lead" },
        { "B Layer category",       "User3", "User3" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " typed \"" + c.typed + "\"");

        auto* parameter = host->findParameter (c.name);
        ASSERT_NE (parameter, nullptr);

        TestHost::setParameter (*parameter, parameter->getValueForText (c.typed));
        host->runBlock();

        EXPECT_EQ (parameter->getCurrentValueAsText(), c.shown);
    }
}
