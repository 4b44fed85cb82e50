/*
 * Builds the host parameters of a part from table entries, as a choice parameter when the entry
 * has a choice list and as an integer one otherwise. Both kinds hold their table index and a
 * reference to the part's change marks, and JUCE calls their valueChanged after a new value is
 * stored, which sets the mark.
 */
#include "PartParameters.h"
#include "LeadingInteger.h"

int intParamFromText (const ParamDef& def, const juce::String& text)
{
    // The sum is clamped while still 64 bits wide, so a huge typed number ends at the range's edge
    // instead of wrapping in the cast. With an offset of 128, a leading -5 gives raw 123.
    const auto raw = readLeadingInteger (text) + def.displayOffset;
    return (int) juce::jlimit ((juce::int64) def.rangeMin(), (juce::int64) def.rangeMax(), raw);
}

juce::String partLetter (int part)
{
    return part == 0 ? "A" : "B";
}

namespace
{
    // Hosts find saved automation by this ID, "A_" or "B_" before the entry's own id, so changing
    // its form would cut existing sessions off from their parameters.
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
        // The text functions capture def by value, so they don't depend on the caller's entry
        // staying alive. partChanges is held by reference and must outlive the parameter.
        IntPartParameter (int part, int tableIndex, const ParamDef& def, PartChanges& partChanges)
            : juce::AudioParameterInt (parameterId (part, def), parameterName (part, def),
                                       def.rangeMin(), def.rangeMax(), def.clamp (def.defaultValue),
                                       juce::AudioParameterIntAttributes()
                                           .withStringFromValueFunction ([def] (int raw, int) { return def.valueText (raw); })
                                           .withValueFromStringFunction ([def] (const juce::String& text) { return intParamFromText (def, text); })),
              index (tableIndex),
              changes (partChanges)
        {
        }

        // JUCE 7 leaves integer parameters continuous, so hosts would draw them as free sliders without steps.
        bool isDiscrete() const override    { return true; }

    private:
        // Audio thread too, when the host automates: one atomic OR.
        void valueChanged (int) override    { changes.mark (index); }

        const int index;
        PartChanges& changes;
    };

    class ChoicePartParameter final : public juce::AudioParameterChoice
    {
    public:
        // Dereferences def.choices, so the entry must have a list; makePartParameter checks that.
        ChoicePartParameter (int part, int tableIndex, const ParamDef& def, PartChanges& partChanges)
            : juce::AudioParameterChoice (parameterId (part, def), parameterName (part, def),
                                          choiceTexts (*def.choices), def.clamp (def.defaultValue)),
              index (tableIndex),
              changes (partChanges)
        {
        }

    private:
        // Static because it runs while the base class is being built, before this class's members
        // exist. Texts keep the list's order, so a choice's index is its position in the list.
        static juce::StringArray choiceTexts (const ChoiceList& list)
        {
            juce::StringArray texts;

            for (int i = 0; i < list.size(); ++i)
                texts.add (list.text (i));

            return texts;
        }

        // Audio thread too, when the host automates: one atomic OR.
        void valueChanged (int) override    { changes.mark (index); }

        const int index;
        PartChanges& changes;
    };
}

std::unique_ptr<juce::RangedAudioParameter> makePartParameter (int part, int index, const ParamDef& def,
                                                               PartChanges& changes)
{
    if (def.choices != nullptr)
        return std::make_unique<ChoicePartParameter> (part, index, def, changes);

    return std::make_unique<IntPartParameter> (part, index, def, changes);
}
