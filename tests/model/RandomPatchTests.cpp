/*
 * Checks the generator that turns a base program into a random variation, where the amount sets
 * how far values move from the base. Seeded runs check rules that must hold whatever is drawn:
 * permitted ranges, parameters that stay untouched, repeatability and the form of the name. A
 * scripted source of draws then pins down the exact order of requests and the rounding. After the
 * draws, fix-ups correct results that break a limit, and these run even when the amount is zero.
 */
#include "RandomPatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace
{
int valueOf (const Program& program, const char* id)
{
    return program.values[(size_t) findParam (id)];
}

bool isRandomName (const juce::String& name)
{
    // The length check comes first because containsOnly would accept any number of digits,
    // including none.
    return name.length() == 8 && name.startsWith ("Rnd ") && name.substring (4).containsOnly ("0123456789");
}

// The ids the generator leaves alone: filing, control mapping, level, tempo, bend, arpeggiator, keyboard.
bool isKept (const char* id)
{
    static const std::set<std::string> kept {
        "cat", "knf", "knq", "knm", "en1", "en2", "en3", "en4", "mix", "bpm", "bdo", "bup", "aen", "ala", "aos", "ale",
        "ast", "agl", "asp", "asd", "asg", "osx", "e1x", "e2x", "e3x", "mrp", "kmi", "kky", "kce", "kot", "ksc", "fcv",
    };

    // Catches numbered step ids such as "s01" or "c1". Ids that share a first letter but have no
    // digit second, such as "ast", must be listed in the set. Adding a parameter to the
    // generator's exceptions means updating this function too.
    const bool patternStep = (id[0] == 'a' || id[0] == 's' || id[0] == 'c') && juce::CharacterFunctions::isDigit (id[1]);
    return patternStep || kept.count (id) > 0;
}

/** Answers every draw from a script and logs what was asked: -1 for a float, else the bound of an int. */
struct ScriptedDraws final : public RandomDraws
{
    float nextFloat() override
    {
        // Floats and ints go into one log, so the order in which they alternate can be checked as
        // well as their number.
        log.push_back (-1);
        return 0.3f;
    }

    int nextInt (int bound) override
    {
        log.push_back (bound);
        // The largest value a real generator could return for this bound, which makes each drawn
        // target easy to work out by hand.
        return bound - 1;
    }

    std::vector<int> log;
};

// Every kept parameter away from its INIT value, so a change would show.
Program baseWithKeptValuesMoved()
{
    Program base;

    for (size_t i = 0; i < paramDefs().size(); ++i)
    {
        const auto& def = paramDefs()[i];

        // Moves to the top of the range, or to the bottom if the value is already at the top.
        // Parameters that are not kept stay at INIT.
        if (isKept (def.id))
            base.values[i] = base.values[i] == def.rangeMax() ? def.rangeMin() : def.rangeMax();
    }

    return base;
}
}

TEST (RandomPatch, AmountZeroOnlyAppliesTheFixUps)
{
    using Settings = std::vector<std::pair<const char*, int>>;
    // A fix-up that sets a fixed limit has equal bounds, while one that draws a new value has a
    // range.
    struct Expected { const char* id; int lo, hi; };

    // With mixes of 20, 50 and 50 none reaches 90, so the first of the two loudest, mx2, is raised
    // to between 90 and 127. Decay is lengthened only when both it and the sustain are short: 10
    // is redrawn but 40 is left alone. Destinations 1 to 4 are pitch, where amounts are held
    // within 12 of the middle, 128, so 200 becomes 140 and 29 becomes 116. Destination 5 keeps its
    // 200.
    const struct Case { const char* what; Settings settings; std::vector<Expected> expected; } cases[] {
        { "playable INIT",              {},                                       {} },
        { "mixes all loud",             { { "mx1", 100 }, { "mx2", 100 }, { "mx3", 100 } },
                                        { { "mx1", 100, 100 }, { "mx2", 100, 100 }, { "mx3", 100, 100 } } },
        { "loudest mix too quiet",      { { "mx1", 20 }, { "mx2", 50 }, { "mx3", 50 } },
                                        { { "mx1", 20, 20 }, { "mx2", 90, 127 }, { "mx3", 50, 50 } } },
        { "limits",                     { { "nze", 127 }, { "cut", 10 }, { "res", 127 }, { "drv", 127 }, { "ffm", 127 },
                                          { "e1a", 127 }, { "e1r", 127 }, { "xdf", 127 }, { "xdl", 127 }, { "xrl", 127 } },
                                        { { "nze", 80, 80 }, { "cut", 70, 70 }, { "res", 105, 105 }, { "drv", 100, 100 },
                                          { "ffm", 90, 90 }, { "e1a", 90, 90 }, { "e1r", 100, 100 }, { "xdf", 100, 100 },
                                          { "xdl", 90, 90 }, { "xrl", 90, 90 } } },
        { "short decay, low sustain",   { { "e1s", 10 }, { "e1d", 10 } },        { { "e1s", 10, 10 }, { "e1d", 30, 89 } } },
        { "long enough decay",          { { "e1s", 10 }, { "e1d", 40 } },        { { "e1d", 40, 40 } } },
        { "wide pitch modulation",      { { "m4d", 2 }, { "m4a", 200 }, { "mbd", 4 }, { "mba", 29 } },
                                        { { "m4a", 140, 140 }, { "mba", 116, 116 } } },
        { "wide shape modulation",      { { "m4d", 5 }, { "m4a", 200 } },        { { "m4a", 200, 200 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Program base;

        for (auto& [id, value] : c.settings)
            base.values[(size_t) findParam (id)] = value;

        // Some fix-ups draw their new value, so several seeds are needed to test the bounds.
        for (int seed = 1; seed <= 10; ++seed)
        {
            juce::Random random (seed);
            auto result = randomizeProgram (base, 0.0f, random);
            EXPECT_TRUE (isRandomName (result.name)) << result.name;
            ASSERT_EQ (result.values.size(), (size_t) numParams);

            for (size_t i = 0; i < paramDefs().size(); ++i)
            {
                const auto expected = std::find_if (c.expected.begin(), c.expected.end(),
                                                     [&] (auto& e) { return std::strcmp (e.id, paramDefs()[i].id) == 0; });

                // A parameter without an expectation must equal the base, so a fix-up that reaches
                // too far fails here.
                if (expected == c.expected.end())
                {
                    EXPECT_EQ (result.values[i], base.values[i]) << paramDefs()[i].id;
                }
                else
                {
                    EXPECT_GE (result.values[i], expected->lo) << expected->id;
                    EXPECT_LE (result.values[i], expected->hi) << expected->id;
                }
            }
        }
    }
}

TEST (RandomPatch, FullStrengthStaysWithinTheRules)
{
    // These are 64 plus or minus 0, 5, 7 and 12. At full strength the result is the drawn target
    // itself. A smaller amount would also produce values between the base and these, so the set
    // only holds for an amount of 1.
    const std::set<int> coarseTunes { 52, 57, 59, 64, 71, 76 };
    const Program base;

    for (int seed = 1; seed <= 300; ++seed)
    {
        SCOPED_TRACE (seed);
        juce::Random random (seed);
        auto result = randomizeProgram (base, 1.0f, random);

        // Clamping a value that is already in range returns it unchanged, so this tests the limits
        // of every parameter.
        for (size_t i = 0; i < paramDefs().size(); ++i)
            EXPECT_EQ (paramDefs()[i].clamp (result.values[i]), result.values[i]) << paramDefs()[i].id;

        for (auto* id : { "o1c", "o2c", "o3c" })
            EXPECT_EQ (coarseTunes.count (valueOf (result, id)), 1u) << id;

        for (auto* id : { "o1f", "o2f", "o3f" })
        {
            EXPECT_GE (valueOf (result, id), 54) << id;
            EXPECT_LE (valueOf (result, id), 74) << id;
        }

        // The twelve slots are named by a single character, with 0, a and b following 9. The
        // arrays below need their closing zero because they are passed on as C strings.
        for (char slot : std::string ("1234567890ab"))
        {
            const char destination[] { 'm', slot, 'd', 0 };
            const char amount[] { 'm', slot, 'a', 0 };
            const bool pitch = valueOf (result, destination) >= 1 && valueOf (result, destination) <= 4;
            // Pitch destinations allow 12 either side of the middle, 128, and other destinations
            // allow 70.
            EXPECT_GE (valueOf (result, amount), pitch ? 116 : 58) << amount;
            EXPECT_LE (valueOf (result, amount), pitch ? 140 : 198) << amount;
        }

        // The same upper limits as in the test at amount zero, now reached through real draws.
        const struct Limit { const char* id; int lo, hi; } limits[] {
            { "nze", 0, 80 }, { "cut", 70, 255 }, { "res", 0, 105 }, { "drv", 0, 100 }, { "ffm", 0, 90 },
            { "e1a", 0, 90 }, { "e1r", 0, 100 }, { "xdf", 0, 100 }, { "xdl", 0, 90 }, { "xrl", 0, 90 },
        };

        for (const auto& limit : limits)
        {
            EXPECT_GE (valueOf (result, limit.id), limit.lo) << limit.id;
            EXPECT_LE (valueOf (result, limit.id), limit.hi) << limit.id;
        }

        EXPECT_GE (juce::jmax (valueOf (result, "mx1"), valueOf (result, "mx2"), valueOf (result, "mx3")), 90);
        // Either one may be short, but not both together.
        EXPECT_FALSE (valueOf (result, "e1s") < 30 && valueOf (result, "e1d") < 30);
        EXPECT_TRUE (isRandomName (result.name)) << result.name;
    }
}

TEST (RandomPatch, KeptParametersNeverChangeAndTheRestDo)
{
    const auto base = baseWithKeptValuesMoved();
    // Collected over all 300 runs, because a single draw may land on the base value or move too
    // little to survive rounding.
    std::vector<bool> changed (paramDefs().size(), false);

    for (float amount : { 0.25f, 0.5f, 1.0f })
    {
        for (int seed = 1; seed <= 100; ++seed)
        {
            SCOPED_TRACE (juce::String (amount) + " " + juce::String (seed));
            juce::Random random (seed);
            const auto result = randomizeProgram (base, amount, random);

            for (size_t i = 0; i < paramDefs().size(); ++i)
            {
                if (isKept (paramDefs()[i].id))
                    EXPECT_EQ (result.values[i], base.values[i]) << paramDefs()[i].id;
                else if (result.values[i] != base.values[i])
                    changed[i] = true;
            }
        }
    }

    for (size_t i = 0; i < paramDefs().size(); ++i)
    {
        // Fails if a parameter is neither in isKept nor ever changed by the generator, so the two
        // lists cannot drift apart unnoticed.
        if (! isKept (paramDefs()[i].id))
            EXPECT_TRUE (changed[i]) << paramDefs()[i].id;
    }
}

TEST (RandomPatch, SameSeedSameProgram)
{
    const Program base;
    // Two generators with equal seeds are needed, since a shared one would have moved on after the
    // first call.
    juce::Random first (1234), second (1234), other (4321);

    const auto a = randomizeProgram (base, 0.5f, first);
    const auto b = randomizeProgram (base, 0.5f, second);
    const auto c = randomizeProgram (base, 0.5f, other);

    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.values, b.values);
    EXPECT_NE (a.values, c.values);
}

TEST (RandomPatch, ShortBaseIsReadWithinItsValues)
{
    Program base;
    base.values.resize (5);
    juce::Random random (7);

    const auto result = randomizeProgram (base, 1.0f, random);
    ASSERT_EQ (result.values.size(), (size_t) numParams);
    // The tempo is a kept parameter, so no draw affects it and the expected value is known even at
    // full strength.
    EXPECT_EQ (valueOf (result, "bpm"), paramDefs()[(size_t) findParam ("bpm")].defaultValue);
}

TEST (RandomPatch, DrawsFollowTheTableAndHalvesRoundToEven)
{
    // Every float drawn is 0.3, below the amount 0.5: every choice is redrawn, every matrix source too (0.3 is
    // below 0.4), every operator source turns off (0.3 is not below 0.25). Every int drawn is its largest.
    const Program base;
    ScriptedDraws draws;
    const auto result = randomizeProgram (base, 0.5f, draws);

    // Fix-ups may alter these after the draws, so their final values are not compared. Their draws
    // still count towards the expected log.
    const std::set<std::string> fixedUp { "mx1", "mx2", "mx3", "nze", "cut", "res", "drv", "ffm",
                                          "e1a", "e1r", "e1s", "e1d", "xdf", "xdl", "xrl" };
    std::vector<int> expectedDraws;
    int ties = 0;

    // Rebuilds the expected requests in table order while working out each result, so reordering
    // the draws for any parameter breaks the comparison at the end.
    for (size_t i = 0; i < paramDefs().size(); ++i)
    {
        const auto& def = paramDefs()[i];
        const std::string id (def.id);

        if (isKept (def.id))
            continue;

        const bool matrixSource = id.size() == 3 && id[0] == 'm' && id[2] == 's';
        const bool operatorSource = id == "g1s" || id.rfind ("t1", 0) == 0 || id.rfind ("t2", 0) == 0;
        // A matrix amount aimed at pitch is narrowed to 116 to 140 afterwards, so the plain
        // calculation below does not predict it. The destination is read from the result because
        // it has been redrawn as well.
        const bool tieDecides = [&]
        {
            const char destination[] { 'm', id[1], 'd', 0 };
            return id.size() == 3 && id[0] == 'm' && id[2] == 'a' && valueOf (result, destination) >= 1
                && valueOf (result, destination) <= 4;
        }();
        int expected = 0;

        if (matrixSource || operatorSource)
        {
            expectedDraws.insert (expectedDraws.end(), { -1, -1 });

            // The bound is one less than the number of choices because entry 0, off, is left out.
            // The largest draw is thus size - 2, and adding 1 gives the last choice. An operator
            // source that turns off asks for no int.
            if (matrixSource)
                expectedDraws.push_back (def.choices->size() - 1);

            expected = matrixSource ? def.choices->size() - 1 : 0;
        }
        else if (def.choices != nullptr)
        {
            // One float decides whether to redraw, then an int picks from the whole list, entry 0
            // included.
            expectedDraws.insert (expectedDraws.end(), { -1, def.choices->size() });
            expected = def.choices->size() - 1;
        }
        else
        {
            // Drawn for every numeric parameter, even where a special rule then replaces the
            // target. Those parameters therefore log two ints.
            expectedDraws.push_back (def.rangeMax() - def.rangeMin() + 1);
            int target = def.rangeMax();

            // Each target is what the largest draw gives. A fine tune has 21 steps from 54, so a
            // draw of 20 gives 74. A matrix amount has 141 steps from 58, so 140 gives 198.
            const struct Special { bool applies; int bound, target; } specials[] {
                { id == "o1c" || id == "o2c" || id == "o3c", 9, 64 + 12 },
                { id == "o1f" || id == "o2f" || id == "o3f", 21, 54 + 20 },
                { id.size() == 3 && id[0] == 'm' && id[2] == 'a', 141, 58 + 140 },
            };

            for (const auto& special : specials)
            {
                if (special.applies)
                {
                    expectedDraws.push_back (special.bound);
                    target = special.target;
                }
            }

            const auto current = base.values[i];
            // Moves halfway from the base to the target. For o2f the base is 59 and the target 74,
            // so the exact value is 66.5. nearbyint rounds halves to the even neighbour by
            // default, giving 66 where rounding up would give 67.
            const double exact = (target - current) * 0.5 + current;
            expected = (int) std::nearbyint (exact);

            // Counts only halves above an even number, the ones where the two ways of rounding
            // differ. A value such as 67.5 becomes 68 either way and would prove nothing.
            if (fixedUp.count (id) == 0 && exact - std::floor (exact) == 0.5 && (int) std::floor (exact) % 2 == 0)
                ++ties;
        }

        if (fixedUp.count (id) == 0 && ! tieDecides)
            EXPECT_EQ (result.values[i], def.clamp (expected)) << id;
    }

    // Must come before the next check, which takes that many entries from the log. The log is
    // longer because the name is drawn after the parameters.
    ASSERT_GT (draws.log.size(), expectedDraws.size());
    EXPECT_EQ (std::vector<int> (draws.log.begin(), draws.log.begin() + (long) expectedDraws.size()), expectedDraws);
    EXPECT_EQ (draws.log.back(), 10000) << "the name is drawn last";
    // The last bound is 10000, so the script answers 9999, which fills the four digits of the
    // name.
    EXPECT_EQ (result.name, "Rnd 9999");
    EXPECT_GT (ties, 0) << "the fixture must hold a half that rounds down to even, not up";
}
