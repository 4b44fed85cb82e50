/*
 * Feeds JSON texts to applyClipboardsJson() and checks both its answer and the clipboards it was
 * given. Damaged or oversized texts must be refused without changing a slot, while valid JSON of
 * unexpected kinds is converted to names and ints by fixed rules. The last test sends names
 * through clipboardsJsonText() and back. Targets start with every slot filled, so that a slot
 * wrongly changed, or wrongly left, can't pass for a default.
 */
#include "Clipboard.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

// The clipboards' JSON text comes from the settings file and from files the user imports: any bytes at all. JUCE 7's
// JSON reader recursed once per nesting level, so a text of 100,000 '[' overflowed the stack.

namespace
{
    constexpr int largestInt = std::numeric_limits<int>::max();
    constexpr int smallestInt = std::numeric_limits<int>::min();

    // The bytes as they are, in a juce::String of their own size, which checks nothing.
    juce::String rawText (const std::string& bytes)
    {
        return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
    }

    // Takes code points that no valid text holds, such as 0xd800 or 0x110000, which the writer's
    // cases need.
    juce::String fromCodePoints (std::initializer_list<juce::juce_wchar> codePoints)
    {
        std::vector<juce::juce_wchar> characters (codePoints);
        // The UTF-32 pointer carries no length, so the string is read up to this zero; without it
        // the read would run past the vector.
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    // Every slot holding something, so that any slot a text changed shows.
    Clipboards filledClipboards()
    {
        // Supplies the sections and their slots; the loop only replaces the contents. Section and
        // index go into the name, so slot 3 of "osc" becomes "Kept osc3" with { 3, -1 } and can't
        // be mistaken for another.
        auto clipboards = defaultClipboards();

        for (auto& [key, slots] : clipboards)
            for (size_t k = 0; k < slots.size(); ++k)
                slots[k] = { "Kept " + key + juce::String ((int) k), { (int) k, -1 } };

        return clipboards;
    }

    struct TextCase
    {
        const char* what;
        std::string text;
        bool accepted;
    };

    // Compares contents only after a refusal. For an accepted text it checks just the answer; what
    // was read is the concern of EachKindOfValueAndName.
    void expectReadOrLeftAlone (const juce::String& text, bool accepted)
    {
        const auto before = filledClipboards();
        auto clipboards = before;

        EXPECT_EQ (applyClipboardsJson (text, clipboards), accepted);

        if (! accepted)
            EXPECT_TRUE (clipboards == before) << "a refused text changed the clipboards";
    }

    std::string repeated (const std::string& piece, size_t times)
    {
        std::string text;

        for (size_t i = 0; i < times; ++i)
            text += piece;

        return text;
    }

    // A text whose deepest value is at depth, the outermost object at 1.
    std::string nestedTo (int depth)
    {
        // The outer object, the "osc" array and its element take levels 1 to 3, and the arrays the
        // rest: depth 5 gives "[[]]", whose inner array is at 5. A depth below 3 would wrap around
        // in size_t.
        const auto arrays = (size_t) depth - 3;
        return R"({"osc": [{"name": "Deep", "more": )" + std::string (arrays, '[') + std::string (arrays, ']') + "}]}";
    }

    // A text of exactly size bytes.
    std::string sizedTo (size_t size)
    {
        const std::string start (R"({"osc": [{"name": ")"), end (R"("}]})");
        // The frame takes 19 bytes in front and 4 behind, so a size of 100 leaves 77 for the name.
        // A size below 23 would wrap around.
        return start + std::string (size - start.size() - end.size(), 'x') + end;
    }
} // namespace

TEST (ClipboardsJson, HostileTextsAreReadWithinTheirBytes)
{
    // Two odd texts are accepted. A lone surrogate escape in a closed string is still readable,
    // and an integer of twenty digits is brought into the int range later, whereas 1e400 is beyond
    // even a double and refuses the whole text.
    const TextCase cases[] {
        { "100,000 [", std::string (100000, '['), false },
        { "100,000 {\"a\":", repeated (R"({"a":)", 100000), false },
        { "an unterminated string", R"({"osc": [{"name": "Bright)", false },
        { "a cut-off \\u escape", R"({"osc": [{"name": "\u12)", false },
        { "a cut-off escape", R"({"osc": [{"name": "\)", false },
        { "a cut-off surrogate pair", R"({"osc": [{"name": "\ud83c\udf)", false },
        { "a lone surrogate escape", R"({"osc": [{"name": "\ud800"}]})", true },
        { "a lone surrogate escape at the end", R"({"osc": [{"name": "\udc00)", false },
        { "a byte that is no UTF-8", "{\"osc\": [{\"name\": \"\xff\"}]}", false },
        { "a UTF-8 surrogate", "{\"osc\": [{\"name\": \"\xed\xa0\x80\"}]}", false },
        { "an overlong UTF-8 slash", "{\"osc\": [{\"name\": \"\xc0\xaf\"}]}", false },
        { "a UTF-8 sequence cut at the end", "{\"osc\": [{\"name\": \"\xe2\x99", false },
        { "1e400", R"({"osc": [{"values": [1e400]}]})", false },
        { "-1e400", R"({"osc": [{"values": [-1e400]}]})", false },
        { "99999999999999999999", R"({"osc": [{"values": [99999999999999999999]}]})", true },
        { "a number cut at the end", R"({"osc": [{"values": [1e)", false },
        { "a literal cut at the end", R"({"osc": [tr)", false },
        { "over the size bound", sizedTo (maxClipboardsJsonBytes + 1), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Blanks in front move the end of the text through the last bytes of its heap block, where a read past
        // the end shows under AddressSanitizer.
        for (size_t padding = 0; padding < 32; ++padding)
        {
            SCOPED_TRACE (padding);
            // Blanks in front are legal JSON whitespace, so the expected answer is the same for
            // each padding; the text over the size bound only gets longer.
            expectReadOrLeftAlone (rawText (std::string (padding, ' ') + c.text), c.accepted);
        }
    }
}

TEST (ClipboardsJson, BoundsHoldTheirLimit)
{
    // Each limit is inclusive and is tried with a text at it and one just past it. Both come from
    // the same builder, so only the depth or the length can decide the answer.
    const TextCase cases[] {
        { "as deep as allowed", nestedTo (maxClipboardsJsonDepth), true },
        { "one level deeper", nestedTo (maxClipboardsJsonDepth + 1), false },
        { "as long as allowed", sizedTo (maxClipboardsJsonBytes), true },
        { "one byte longer", sizedTo (maxClipboardsJsonBytes + 1), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectReadOrLeftAlone (rawText (c.text), c.accepted);
    }
}

TEST (ClipboardsJson, EachKindOfValueAndName)
{
    // Numbers beyond int stop at its nearest end, so 2147483648 becomes largestInt, and fractions
    // lose their part after the point: -2.7 becomes -2. Strings give their leading integer, after
    // blanks and a minus but not after a plus, so "+5" is 0. Values that are no array leave the
    // slot without any.
    const struct Case
    {
        const char* what;
        const char* elements;
        // What the first slots must hold afterwards; later slots are not compared.
        std::vector<ClipSlot> slots;
    } cases[] {
        { "integers at the int range's ends",
          R"({"values": [7, -0, 2147483647, 2147483648, -2147483648, -2147483649]})",
          { { "Entry 1", { 7, 0, largestInt, largestInt, smallestInt, smallestInt } } } },
        { "integers beyond 64 bits",
          R"({"values": [18446744073709551615, 99999999999999999999, -99999999999999999999]})",
          { { "Entry 1", { largestInt, largestInt, smallestInt } } } },
        { "fractions",
          R"({"values": [2.7, -2.7, 1e300, -1e300, 5e-324]})",
          { { "Entry 1", { 2, -2, largestInt, smallestInt, 0 } } } },
        { "other kinds",
          R"({"values": [true, false, null, {"a": 1}, [1, 2]]})",
          { { "Entry 1", { 1, 0, 0, 0, 0 } } } },
        { "strings, read as their leading integer",
          R"({"values": ["9", " -12abc", "+5", "x", "", "3000000000", "-99999999999999999999", "-9223372036854775808"]})",
          { { "Entry 1", { 9, -12, 0, 0, 0, largestInt, smallestInt, smallestInt } } } },
        { "values that are no array",
          R"({"name": "S", "values": "12"}, {"name": "O", "values": {"a": 1}})",
          { { "S", {} }, { "O", {} } } },
        { "names of text",
          R"({"name": "Bright"}, {"name": "A\u0000B"}, {"name": "\u00e9\ud83c\udfb9"})",
          { { "Bright", {} }, { "A", {} }, { fromCodePoints ({ 0xe9, 0x1f3b9 }), {} } } },
        { "names of numbers",
          R"({"name": 42}, {"name": -7}, {"name": 18446744073709551615}, {"name": 2.5}, {"name": 1e20})",
          { { "42", {} }, { "-7", {} }, { "18446744073709551615", {} }, { "2.5", {} }, { "1.0e20", {} } } },
        { "names of other kinds",
          R"({"name": true}, {"name": false}, {"name": null}, {"name": {"a": 1}}, {"name": [1]})",
          { { "1", {} }, { "0", {} }, { "", {} }, { "Entry 4", {} }, { "Entry 5", {} } } },
        { "elements with no name",
          R"({"values": [1]}, 5, "text", null, [])",
          { { "Entry 1", { 1 } }, { "Entry 2", {} }, { "Entry 3", {} }, { "Entry 4", {} }, { "Entry 5", {} } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Filled slots prove that an element without values clears the old ones: slot 1 held { 1,
        // -1 } and must end up empty when its element is 5.
        auto clipboards = filledClipboards();
        // A refusal would leave the "Kept" contents in place and make every comparison below fail,
        // so the case ends here.
        ASSERT_TRUE (applyClipboardsJson (juce::String ("{\"osc\": [") + c.elements + "]}", clipboards));

        for (size_t k = 0; k < c.slots.size(); ++k)
        {
            SCOPED_TRACE ((int) k);
            EXPECT_EQ (clipboards["osc"][k].name, c.slots[k].name);
            EXPECT_EQ (clipboards["osc"][k].values, c.slots[k].values);
        }
    }
}

// JUCE's writer escapes U+0007 as "\a", which JSON lacks, and writes a character UTF-16 can't hold as escapes of
// lone surrogates, which JSON readers refuse; either may stand in a name, and the text must still be read.
TEST (ClipboardsJson, OurOwnTextIsAlwaysRead)
{
    const struct Case
    {
        const char* what;
        juce::String name;
        const char* writtenAs;
        juce::String readAs;
    } cases[] {
        { "beyond U+FFFF", fromCodePoints ({ 'P', 0x1f3b9 }), R"(P\ud83c\udfb9)", fromCodePoints ({ 'P', 0x1f3b9 }) },
        { "U+0007", fromCodePoints ({ 7, 'x' }), R"(\ax)", fromCodePoints ({ 7, 'x' }) },
        { "escaped characters", "\"\\/\b\f\t\r\n\x01\x1f", R"(\"\\/\b\f\t\r\n\u0001\u001f)", "\"\\/\b\f\t\r\n\x01\x1f" },
        { "a lone high surrogate", fromCodePoints ({ 0xd800, 'x' }), R"(\ud800x)", fromCodePoints ({ 0xfffd, 'x' }) },
        { "a lone low surrogate", fromCodePoints ({ 0xdc00 }), R"(\udc00)", fromCodePoints ({ 0xfffd }) },
        { "a lone high surrogate before a pair", fromCodePoints ({ 0xd800, 0x1f3b9 }), R"(\ud800\ud83c\udfb9)", fromCodePoints ({ 0xfffd, 0x1f3b9 }) },
        { "beyond U+10FFFF", fromCodePoints ({ 0x110000 }), R"(\udc00\udc00)", fromCodePoints ({ 0xfffd, 0xfffd }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto source = defaultClipboards();
        // The largest and smallest int go along, so the trip covers values at both ends as well as
        // the name.
        source["env"][7] = { c.name, { smallestInt, -1, 0, largestInt } };
        const auto text = clipboardsJsonText (source);
        // Pins the writer's escapes. For 0x110000, taking off 0x10000 leaves 0x100000, whose upper
        // part 0x400 added to 0xd800 gives 0xdc00, and whose lower part 0 gives 0xdc00 again: two
        // low halves and no pair.
        EXPECT_TRUE (text.contains (juce::String ("\"name\": \"") + c.writtenAs + "\"")) << text;

        auto target = filledClipboards();
        ASSERT_TRUE (applyClipboardsJson (text, target));
        // Changed only after the text was made from c.name, so source now describes what reading
        // must give.
        source["env"][7].name = c.readAs;
        // Compares all sections. The target began with "Kept" names, so the written text must
        // carry every slot, untouched defaults included.
        EXPECT_TRUE (target == source);
    }
}
