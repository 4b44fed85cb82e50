#include "RandomPatch.h"

#include <cstring>
#include <iterator>

namespace
{
// Left as the user set them: they file the program, map its controls or shape how it is played (level, tempo,
// bend range, arpeggiator, keyboard) rather than how it sounds.
constexpr const char* randomExcludedIds[] {
    "cat", "knf", "knq", "knm", "en1", "en2", "en3", "en4", "mix", "bpm", "bdo", "bup", "aen", "ala", "aos", "ale",
    "ast", "agl", "asp", "asd", "asg", "osx", "e1x", "e2x", "e3x", "mrp", "kmi", "kky", "kce", "kot", "ksc", "fcv",
};

// Semitones around 64 (no transposition): mostly in tune, often an octave down, now and then a fifth, a fourth
// or an octave up.
constexpr int coarseTuneOffsets[] { -12, -12, -7, -5, 0, 0, 0, 7, 12 };

bool is (const char* id, const char* other) noexcept
{
    return std::strcmp (id, other) == 0;
}

bool isExcluded (const char* id) noexcept
{
    // Arpeggiator steps "a01".., step modifiers "s01".. and chord degrees "c1"..: the pattern and the chords.
    if ((id[0] == 'a' || id[0] == 's' || id[0] == 'c') && id[1] >= '0' && id[1] <= '9')
        return true;

    for (auto* excluded : randomExcludedIds)
        if (is (id, excluded))
            return true;

    return false;
}

bool isMatrixId (const char* id, char role) noexcept
{
    return id[0] == 'm' && id[1] != 0 && id[2] == role && id[3] == 0;
}

bool isOperatorSourceId (const char* id) noexcept
{
    return is (id, "g1s") || (id[0] == 't' && (id[1] == '1' || id[1] == '2'));
}

bool isCoarseTuneId (const char* id) noexcept   { return is (id, "o1c") || is (id, "o2c") || is (id, "o3c"); }
bool isFineTuneId (const char* id) noexcept     { return is (id, "o1f") || is (id, "o2f") || is (id, "o3f"); }

int numericTarget (const char* id, int drawn, RandomDraws& random)
{
    if (isCoarseTuneId (id))
        return 64 + coarseTuneOffsets[random.nextInt ((int) std::size (coarseTuneOffsets))];

    if (isFineTuneId (id))
        return 54 + random.nextInt (21);    // at most 10 steps off in tune

    if (isMatrixId (id, 'a'))
        return 58 + random.nextInt (141);   // amounts -70 to +70

    return drawn;
}

// Sources: most slots and operators should stay off, or every patch turns into a wobble.
void randomizeSource (int& value, const ParamDef& def, float amount, float probability, RandomDraws& random)
{
    if (! (amount > random.nextFloat()))
        return;

    value = random.nextFloat() < probability ? 1 + random.nextInt (def.choices->size() - 1) : 0;
}

void randomizeParam (int& value, const ParamDef& def, float amount, RandomDraws& random)
{
    const char* id = def.id;

    if (def.choices != nullptr && isMatrixId (id, 's'))
        return randomizeSource (value, def, amount, 0.4f, random);

    if (def.choices != nullptr && isOperatorSourceId (id))
        return randomizeSource (value, def, amount, 0.25f, random);

    if (def.choices != nullptr)
    {
        if (amount > random.nextFloat())
            value = random.nextInt (def.choices->size());

        return;
    }

    const int lo = def.rangeMin();
    const int hi = def.rangeMax();
    const int target = numericTarget (id, lo + random.nextInt (hi - lo + 1), random);

    value = juce::roundToInt ((float) (target - value) * amount + (float) value);
}

class Values
{
public:
    explicit Values (std::vector<int>& v) : values (v) {}

    int& operator[] (const char* id)    { return values[(size_t) findParam (id)]; }

    void atMost (const char* id, int limit)     { auto& v = (*this)[id]; v = juce::jmin (v, limit); }
    void atLeast (const char* id, int limit)    { auto& v = (*this)[id]; v = juce::jmax (v, limit); }

private:
    std::vector<int>& values;
};

void makePlayable (std::vector<int>& values, RandomDraws& random)
{
    Values v (values);

    // At least one oscillator clearly audible; on a tie the earlier oscillator is raised.
    const char* loudest = "mx1";

    for (auto* mix : { "mx2", "mx3" })
        if (v[mix] > v[loudest])
            loudest = mix;

    if (v[loudest] < 90)
        v[loudest] = 90 + random.nextInt (38);

    // No wall of noise, a filter that lets sound through, no screaming resonance or distortion, and a note
    // that starts and ends in reasonable time.
    v.atMost ("nze", 80);
    v.atLeast ("cut", 70);
    v.atMost ("res", 105);
    v.atMost ("drv", 100);
    v.atMost ("ffm", 90);
    v.atMost ("e1a", 90);
    v.atMost ("e1r", 100);

    // A short decay into a low sustain leaves a click, not a note.
    if (v["e1s"] < 30 && v["e1d"] < 30)
        v["e1d"] = 30 + random.nextInt (60);

    // No runaway echoes or drowned dry signal.
    v.atMost ("xdf", 100);
    v.atMost ("xdl", 90);
    v.atMost ("xrl", 90);

    // Pitch modulation within an octave either way (amount 116 to 140 shows -12 to +12).
    for (char slot : { '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'a', 'b' })
    {
        const char destination[] { 'm', slot, 'd', 0 };
        const char amount[] { 'm', slot, 'a', 0 };

        if (v[destination] >= 1 && v[destination] <= 4)
            v[amount] = juce::jlimit (116, 140, v[amount]);
    }
}
}

Program randomizeProgram (const Program& base, float amount, juce::Random& random)
{
    struct JuceDraws final : public RandomDraws
    {
        explicit JuceDraws (juce::Random& r) : generator (r) {}

        float nextFloat() override          { return generator.nextFloat(); }
        int nextInt (int bound) override    { return generator.nextInt (bound); }

        juce::Random& generator;
    };

    JuceDraws draws (random);
    return randomizeProgram (base, amount, draws);
}

Program randomizeProgram (const Program& base, float amount, RandomDraws& random)
{
    auto& defs = paramDefs();

    Program result (base);
    result.values.resize (defs.size());

    for (size_t i = 0; i < defs.size(); ++i)
        result.values[i] = base.valueAt ((int) i);

    for (size_t i = 0; i < defs.size(); ++i)
        if (! isExcluded (defs[i].id))
            randomizeParam (result.values[i], defs[i], amount, random);

    makePlayable (result.values, random);

    for (size_t i = 0; i < defs.size(); ++i)
        result.values[i] = defs[i].clamp (result.values[i]);

    result.name = "Rnd " + juce::String (random.nextInt (10000)).paddedLeft ('0', 4);
    return result;
}
