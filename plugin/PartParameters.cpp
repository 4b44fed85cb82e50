#include "PartParameters.h"

int intParamFromText (const ParamDef& def, const juce::String& text)
{
    return def.clamp (text.getIntValue() + def.displayOffset);
}

juce::String partLetter (int part)
{
    return part == 0 ? "A" : "B";
}

namespace
{
    juce::ParameterID parameterId (int part, const ParamDef& def)
    {
        return { partLetter (part) + "_" + def.id, 1 };
    }

    juce::String parameterName (int part, const ParamDef& def)
    {
        return partLetter (part) + " " + def.name;
    }

    class IntPartParameter final : public juce::AudioParameterInt
    {
    public:
        IntPartParameter (int part, const ParamDef& def, std::atomic<bool>& changedFlag)
            : juce::AudioParameterInt (parameterId (part, def), parameterName (part, def),
                                       def.rangeMin(), def.rangeMax(), def.clamp (def.defaultValue),
                                       juce::AudioParameterIntAttributes()
                                           .withStringFromValueFunction ([def] (int raw, int) { return def.valueText (raw); })
                                           .withValueFromStringFunction ([def] (const juce::String& text) { return intParamFromText (def, text); })),
              changed (changedFlag)
        {
        }

        // JUCE 7 leaves integer parameters continuous, so hosts would draw them as free sliders without steps.
        bool isDiscrete() const override    { return true; }

    private:
        void valueChanged (int) override    { changed.store (true); }

        std::atomic<bool>& changed;
    };

    class ChoicePartParameter final : public juce::AudioParameterChoice
    {
    public:
        ChoicePartParameter (int part, const ParamDef& def, std::atomic<bool>& changedFlag)
            : juce::AudioParameterChoice (parameterId (part, def), parameterName (part, def),
                                          choiceTexts (*def.choices), def.clamp (def.defaultValue)),
              changed (changedFlag)
        {
        }

    private:
        static juce::StringArray choiceTexts (const ChoiceList& list)
        {
            juce::StringArray texts;

            for (int i = 0; i < list.size(); ++i)
                texts.add (list.text (i));

            return texts;
        }

        void valueChanged (int) override    { changed.store (true); }

        std::atomic<bool>& changed;
    };
}

std::unique_ptr<juce::RangedAudioParameter> makePartParameter (int part, const ParamDef& def,
                                                               std::atomic<bool>& partChanged)
{
    if (def.choices != nullptr)
        return std::make_unique<ChoicePartParameter> (part, def, partChanged);

    return std::make_unique<IntPartParameter> (part, def, partChanged);
}
