/*
 * Tests StoredClipboards, which holds the clipboards text together with the slots read from it.
 * The helpers write the expected text by hand, in the one-line form that clipboardsJsonText gives,
 * and read a text in two ways, with applyClipboardsJson and through juce::JSON. The largest table
 * starts from a stored text, makes a change and compares the whole text afterwards;
 * expectWrittenToLast then checks that slots, text and both readings agree. The other tests cover
 * the defaults, texts that can't be read, names that need escaping, and copies that share until
 * one changes.
 */
#include "StoredClipboards.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

// The settings file's clipboards text is shared by every version that runs on the machine: what an earlier version
// wrote reads back the same, what this one writes an earlier one reads, and a slot stored here loses nothing that
// another version (or a tool) put there.

namespace
{
    using SectionTexts = std::map<std::string, std::string>;

    // k counts from 0 and the name from 1, so index 2 is Entry 3. An empty list of values is
    // written as null.
    std::string entrySlotText (size_t k)
    {
        return R"({"name": "Entry )" + std::to_string (k + 1) + R"(", "values": null})";
    }

    // A known section's array: the elements given first, default slots up to the eighth, then those past it.
    std::string sectionText (const std::vector<std::string>& first, const std::vector<std::string>& pastEighth = {})
    {
        std::string text ("[");

        for (size_t k = 0; k < clipSlotsPerSection + pastEighth.size(); ++k)
        {
            text += k > 0 ? ", " : "";
            // With one element in first and one in pastEighth, k = 0 takes first[0], k = 1 to 7
            // take default slots and k = 8 takes pastEighth[0].
            text += k < first.size() ? first[k] : k < clipSlotsPerSection ? entrySlotText (k)
                                                                          : pastEighth[k - clipSlotsPerSection];
        }

        return text + "]";
    }

    // One line as JUCE writes it: the sections given, and every other known section with its default slots.
    juce::String clipboardsTextWith (SectionTexts sections)
    {
        // emplace leaves a key that is already there, so the sections a test gives win over the
        // defaults.
        for (const auto& [key, slots] : defaultClipboards())
            sections.emplace (key.toStdString(), sectionText ({}));

        std::string text ("{");

        // The map hands out its keys in byte order, which is the order the written text must have
        // too. Only the brace is in text before the first section, hence the test for a size over
        // 1.
        for (const auto& [key, value] : sections)
            text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + value;

        text += "}";
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    juce::String fromCodePointList (std::initializer_list<juce::juce_wchar> codePoints)
    {
        std::vector<juce::juce_wchar> characters (codePoints);
        // CharPointer_UTF32 reads up to a zero. Going through numbers lets a test hold lone
        // surrogates and values past U+10FFFF, which a literal can't.
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    // How an earlier version read the text: with JUCE's reader, each value as juce::var converts it.
    std::optional<Clipboards> asEarlierVersionReads (const juce::String& text)
    {
        // JSON::parse gives an empty var for a text it can't read, so that ends as nullopt just
        // like a root that is no object.
        const auto parsed = juce::JSON::parse (text);
        auto* root = parsed.getDynamicObject();

        if (root == nullptr)
            return std::nullopt;

        // Sections that the text lacks, or gives as something other than an array, keep these
        // defaults.
        auto clipboards = defaultClipboards();

        for (const auto& property : root->getProperties())
        {
            const auto section = clipboards.find (property.name.toString());
            const auto* elements = property.value.getArray();

            if (section == clipboards.end() || elements == nullptr)
                continue;

            for (int k = 0; k < std::min (elements->size(), clipSlotsPerSection); ++k)
            {
                const auto& element = elements->getReference (k);
                auto& slot = section->second[(size_t) k];
                // An element that isn't an object has no name property either, so 5 as the second
                // element reads as Entry 2 without values.
                slot.name = element.hasProperty ("name") ? element["name"].toString() : "Entry " + juce::String (k + 1);
                slot.values.clear();

                // juce::var converts each value: "9" gives 9, 2.7 gives 2 and true gives 1.
                // Anything but an array leaves the list empty.
                if (const auto* values = element["values"].getArray())
                    for (const auto& v : *values)
                        slot.values.push_back ((int) v);
            }
        }

        return clipboards;
    }

    Clipboards asThisVersionReads (const juce::String& text)
    {
        auto clipboards = defaultClipboards();
        EXPECT_TRUE (applyClipboardsJson (text, clipboards)) << text;
        return clipboards;
    }

    // What holds for every text this version writes.
    void expectWrittenToLast (const StoredClipboards& stored)
    {
        ASSERT_TRUE (stored.isReadable());
        const auto text = stored.text();
        EXPECT_FALSE (text.containsAnyOf ("\r\n")) << text;
        EXPECT_TRUE (asThisVersionReads (text) == stored.slots()) << "the slots shown are not what the text holds";

        const auto again = StoredClipboards::fromText (text);
        EXPECT_EQ (again.text(), text) << "a text written changes when read and written again";

        // JUCE's reader reads what is past U+FFFF differently, but the same in this text as in its own.
        const auto earlier = asEarlierVersionReads (text);
        ASSERT_TRUE (earlier.has_value()) << "an earlier version can't read " << text;
        EXPECT_TRUE (*earlier == *asEarlierVersionReads (clipboardsJsonText (stored.slots())));
    }

    // Equal to the null of a default slot, so storing it there changes nothing.
    const std::vector<int> noValues;
} // namespace

TEST (StoredClipboards, TheDefaultsTextIsUnchanged)
{
    const auto defaultsText = clipboardsJsonText (defaultClipboards());
    // Ties the hand-written form to what clipboardsJsonText gives; the expected texts of the other
    // tests rest on it.
    ASSERT_EQ (clipboardsTextWith ({}), defaultsText);

    auto changed = StoredClipboards::fromText (R"({"osc": [{"name": "Mine", "values": [1]}], "zeta": 2})");
    changed.reset();

    for (const auto& stored : { StoredClipboards(), StoredClipboards::fromText ({}), StoredClipboards::fromText (defaultsText), changed })
    {
        EXPECT_TRUE (stored.isReadable());
        EXPECT_EQ (stored.text(), defaultsText);
        EXPECT_TRUE (stored.slots() == defaultClipboards());
    }
}

// A change rewrites the slot it names and carries the rest along. Numbers keep their spelling, so
// 1.50 and 1E+2 stay, though -0 becomes 0. Strings are escaped anew, and the members of an object
// that is no slot are put in code point order, where the last of two with the same name counts.
TEST (StoredClipboards, SlotChangesKeepWhatElseTheTextHolds)
{
    const auto storeOsc1 = [] (StoredClipboards& s)
    {
        return s.storeSlot ("osc", 0, { 5 });
    };

    const struct Case
    {
        const char* what;
        juce::String stored;
        std::function<bool (StoredClipboards&)> change;
        bool changes;
        SectionTexts written;
    } cases[] {
        { "sections this version doesn't know",
          clipboardsTextWith ({ { "aaa", R"({"a": "x", "b": [1, true, null]})" }, { "zeta", R"([{"name": "Z", "values": [1]}])" } }),
          storeOsc1,
          true,
          { { "aaa", R"({"a": "x", "b": [1, true, null]})" },
            { "zeta", R"([{"name": "Z", "values": [1]}])" },
            { "osc", sectionText ({ R"({"name": "Entry 1", "values": [5]})" }) } } },
        { "members of a slot this version doesn't know, after name and values",
          clipboardsTextWith ({ { "osc", sectionText ({ R"({"tags": {"x": [2]}, "values": [1], "name": "A", "colour": "red"})" }) } }),
          storeOsc1,
          true,
          { { "osc", sectionText ({ R"({"name": "A", "values": [5], "colour": "red", "tags": {"x": [2]}})" }) } } },
        { "elements past the eighth, which are no slots",
          clipboardsTextWith ({ { "osc", sectionText ({}, { R"({"name": "Ninth", "values": [9], "more": 1})", "10" }) } }),
          [] (StoredClipboards& s)
          {
              // Index 2 is the third slot. The ninth element isn't a slot, so its members come out
              // sorted, more before name, while a slot has name and values first and then its
              // other members sorted.
              return s.renameSlot ("osc", 2, "Third");
          },
          true,
          { { "osc", sectionText ({ entrySlotText (0), entrySlotText (1), R"({"name": "Third", "values": null})" }, { R"({"more": 1, "name": "Ninth", "values": [9]})", "10" }) } } },
        { "a known section that is not an array, while none of its slots changes",
          clipboardsTextWith ({ { "osc", R"({"slots": []})" } }),
          [] (StoredClipboards& s)
          {
              return s.storeSlot ("env", 0, { 1 });
          },
          true,
          { { "osc", R"({"slots": []})" }, { "env", sectionText ({ R"({"name": "Entry 1", "values": [1]})" }) } } },
        { "a known section that is not an array becomes the array of its slots",
          clipboardsTextWith ({ { "osc", R"({"slots": []})" } }),
          [] (StoredClipboards& s)
          {
              // Storing needs an array to hold the slot, so the object that stood here is given up
              // for eight slots.
              return s.storeSlot ("osc", 1, { 1 });
          },
          true,
          { { "osc", sectionText ({ entrySlotText (0), R"({"name": "Entry 2", "values": [1]})" }) } } },
        { "short and missing sections, and slots in other forms, as they read",
          R"({"osc": [{"name": 42, "values": ["9", 2.7, true]}, 5, {"values": "x"}], "lfo": []})",
          [] (StoredClipboards& s)
          {
              // osc is written out in full though only env changes. 42 becomes the name "42", 5
              // becomes a default slot, and the third element, without a name and with a string
              // for values, becomes Entry 3 with null. The values "9", 2.7 and true become 9, 2
              // and 1.
              return s.storeSlot ("env", 0, { 1 });
          },
          true,
          { { "osc", sectionText ({ R"({"name": "42", "values": [9, 2, 1]})", entrySlotText (1), entrySlotText (2) }) },
            { "env", sectionText ({ R"({"name": "Entry 1", "values": [1]})" }) } } },
        // Integers past a double's precision, but not past what JUCE's reader, which an earlier version reads with,
        // holds without overflowing.
        { "numbers as written, but -0",
          clipboardsTextWith ({ { "zeta", "[1.50, -0.0, 1E+2, 2.5e-3, 9007199254740993, -9007199254740993, 5e-324, -0]" } }),
          storeOsc1,
          true,
          { { "zeta", "[1.50, -0.0, 1E+2, 2.5e-3, 9007199254740993, -9007199254740993, 5e-324, 0]" },
            { "osc", sectionText ({ R"({"name": "Entry 1", "values": [5]})" }) } } },
        { "strings escaped as JUCE escapes them, but where JSON or JUCE's reader lack that",
          clipboardsTextWith ({ { "zeta", "[\"\\a\\b\\f\\n\\r\\t\\\"\\\\\\/ x\", \"\\u0001\\u001F\x7f\xc3\xa9\\u266a\xf0\x9f\x8e\xb9\", \"A\\u0000B\", \"\\ud800x\"]" } }),
          storeOsc1,
          true,
          { { "zeta", R"(["\u0007\b\f\n\r\t\"\\/ x", "\u0001\u001f\u007f\u00e9\u266a\ud83c\udfb9", "A\ufffdB", "\ufffdx"])" },
            { "osc", sectionText ({ R"({"name": "Entry 1", "values": [5]})" }) } } },
        { "member names in code point order, the last of a name given twice, none empty",
          clipboardsTextWith ({ { "zeta", R"({"b": 1, "": 2, "\u00e9": 3, "a": 4, "b": 5, "\u0000": 6})" } }),
          storeOsc1,
          true,
          { { "zeta", R"({"a": 4, "b": 5, "\u00e9": 3, "\ufffd": 6})" },
            { "osc", sectionText ({ R"({"name": "Entry 1", "values": [5]})" }) } } },
        { "a section given twice",
          R"({"osc": [{"name": "First", "a": 1}], "osc": [{"name": "Second", "b": 2}]})",
          [] (StoredClipboards& s)
          {
              // The second osc replaces the first whole, so a is gone; b stays, since storing
              // changes only the values.
              return s.storeSlot ("osc", 0, { 1 });
          },
          true,
          { { "osc", sectionText ({ R"({"name": "Second", "values": [1], "b": 2})" }) } } },
        { "an import replaces the slot objects it gives, and nothing else",
          clipboardsTextWith ({ { "osc", sectionText ({ R"({"name": "A", "values": [1], "colour": "red"})", R"({"name": "B", "values": null, "tag": 1})" }) },
                                { "env", R"({"kept": true})" } }),
          [] (StoredClipboards& s)
          {
              // The first osc slot is replaced whole and loses colour, while the second, which the
              // import lacks, keeps tag. env turns from an object into an array. zeta and delay
              // give nothing: the one isn't a known section, the other isn't an array.
              return s.importText (R"({"osc": [{"name": "I", "values": [2], "size": 3}], "env": [{"name": "E"}], "zeta": [1], "delay": "x"})");
          },
          true,
          { { "osc", sectionText ({ R"({"name": "I", "values": [2], "size": 3})", R"({"name": "B", "values": null, "tag": 1})" }) },
            { "env", sectionText ({ R"({"name": "E", "values": null})" }) } } },
        { "an import gives eight slots at most",
          clipboardsTextWith ({ { "osc", sectionText ({}, { R"("ninth")" }) } }),
          [] (StoredClipboards& s)
          {
              // The numbers from 2 to 7 aren't objects and leave their slots alone. I8 is the
              // eighth and is taken; I9 and I10 are past it and don't touch the ninth element
              // stored.
              return s.importText (R"({"osc": [{"name": "I1"}, 2, 3, 4, 5, 6, 7, {"name": "I8"}, {"name": "I9"}, {"name": "I10"}]})");
          },
          true,
          { { "osc", sectionText ({ R"({"name": "I1", "values": null})", entrySlotText (1), entrySlotText (2), entrySlotText (3), entrySlotText (4), entrySlotText (5), entrySlotText (6), R"({"name": "I8", "values": null})" }, { R"("ninth")" }) } } },
        { "an import that is not an object",
          clipboardsTextWith ({ { "zeta", "1" } }),
          [] (StoredClipboards& s)
          {
              return s.importText (R"([{"osc": []}])");
          },
          false,
          { { "zeta", "1" } } },
        { "a reset",
          clipboardsTextWith ({ { "zeta", "1" }, { "osc", sectionText ({ R"({"name": "A", "values": [1], "colour": "red"})" }) } }),
          [] (StoredClipboards& s)
          {
              // Unknown sections and extra members go as well, which leaves the defaults text.
              s.reset();
              return true;
          },
          true,
          {} },
        { "values that are already there",
          clipboardsTextWith ({ { "zeta", "1" }, { "osc", sectionText ({ R"({"name": "A", "values": [1]})" }) } }),
          [] (StoredClipboards& s)
          {
              // Each call must return false, or the chain would stop there and report a change.
              return s.storeSlot ("osc", 0, { 1 }) || s.storeSlot ("osc", 1, noValues) || s.renameSlot ("osc", 0, "A");
          },
          false,
          { { "zeta", "1" }, { "osc", sectionText ({ R"({"name": "A", "values": [1]})" }) } } },
        { "slots that aren't there",
          clipboardsTextWith ({ { "zeta", "[]" } }),
          [] (StoredClipboards& s)
          {
              // zeta is in the text but is no section of slots; -1 and clipSlotsPerSection are the
              // indexes just outside 0 to 7.
              return s.storeSlot ("zeta", 0, { 1 }) || s.storeSlot ("osc", -1, { 1 }) || s.storeSlot ("osc", clipSlotsPerSection, { 1 })
                     || s.renameSlot ("zeta", 0, "Z") || s.renameSlot ("", 0, "Z");
          },
          false,
          { { "zeta", "[]" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto stored = StoredClipboards::fromText (c.stored);
        ASSERT_TRUE (stored.isReadable());
        EXPECT_EQ (c.change (stored), c.changes);
        EXPECT_EQ (stored.text(), clipboardsTextWith (c.written));
        expectWrittenToLast (stored);
    }
}

// While a text can't be read, text() returns it as it was and slots() gives the defaults. The
// first change that does something starts from those defaults and gives up the old text.
TEST (StoredClipboards, AnUnreadableTextIsKeptUntilASlotChanges)
{
    // Nothing of the unreadable text appears in either expected text, not even the slot named A
    // that some of them begin with.
    const auto renamed = clipboardsTextWith ({ { "osc", sectionText ({ entrySlotText (0), R"({"name": "Mine", "values": null})" }) } });
    const auto imported = clipboardsTextWith ({ { "env", sectionText ({ R"({"name": "E", "values": null})" }) } });

    const struct Case
    {
        const char* what;
        std::string stored;
    } cases[] {
        { "a number beyond a double", R"({"osc": [{"name": "A", "values": [1e400]}], "zeta": 1})" },
        { "not an object", R"([{"osc": []}])" },
        { "a plain value", R"("text")" },
        { "cut short", R"({"osc": [{"name": "A")" },
        { "blank", "  " },
        { "bytes that are no UTF-8", "{\"zeta\": \"\xff\"}" },
        { "nested past the bound", std::string ((size_t) maxClipboardsJsonDepth + 1, '[') + std::string ((size_t) maxClipboardsJsonDepth + 1, ']') },
        { "past the size bound", R"({"zeta": ")" + std::string (maxClipboardsJsonBytes, 'x') + R"("})" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = juce::String (juce::CharPointer_UTF8 (c.stored.data()), juce::CharPointer_UTF8 (c.stored.data() + c.stored.size()));
        auto stored = StoredClipboards::fromText (text);
        EXPECT_FALSE (stored.isReadable());
        EXPECT_TRUE (stored.slots() == defaultClipboards());
        EXPECT_TRUE (stored.text() == text);

        // Three changes without effect: the second slot is empty and named Entry 2 by default, and
        // an array is no import.
        EXPECT_FALSE (stored.storeSlot ("osc", 1, noValues));
        EXPECT_FALSE (stored.renameSlot ("osc", 1, "Entry 2"));
        EXPECT_FALSE (stored.importText ("[]"));
        EXPECT_FALSE (stored.isReadable()) << "a change that changes nothing wrote over the text";
        EXPECT_TRUE (stored.text() == text);

        auto importing = stored;
        EXPECT_TRUE (importing.importText (R"({"env": [{"name": "E"}]})"));
        EXPECT_EQ (importing.text(), imported);
        expectWrittenToLast (importing);

        EXPECT_TRUE (stored.renameSlot ("osc", 1, "Mine"));
        EXPECT_EQ (stored.text(), renamed);
        expectWrittenToLast (stored);
    }
}

// Names as the views give them, written to the text, read by this version and by an earlier one; and an earlier
// version's text with the same names, read and written again.
TEST (StoredClipboards, NamesBothWays)
{
    const struct Case
    {
        const char* what;
        juce::String name;
        // The characters expected between the quotes. Past U+FFFF they form a surrogate pair:
        // U+1F3B9 less 0x10000 is 0xf3b9, whose upper ten bits, 0x3c, give d83c and whose lower
        // ten, 0x3b9, give dfb9.
        const char* writtenAs;
        // Differs from name only where a character can't be written: a lone surrogate or a value
        // past U+10FFFF becomes U+FFFD.
        juce::String readAs;
    } cases[] {
        { "quotes and backslashes", R"(Say "hi" \ now /)", R"(Say \"hi\" \\ now /)", R"(Say "hi" \ now /)" },
        { "control characters", "\b\f\t\r\n\x01\x1f\x7f", R"(\b\f\t\r\n\u0001\u001f\u007f)", "\b\f\t\r\n\x01\x1f\x7f" },
        { "U+0007, which JUCE writes as JSON lacks", fromCodePointList ({ 7, 'x' }), R"(\u0007x)", fromCodePointList ({ 7, 'x' }) },
        { "within U+FFFF", fromCodePointList ({ 0xe9, 0x266a, 0xfffd }), R"(\u00e9\u266a\ufffd)", fromCodePointList ({ 0xe9, 0x266a, 0xfffd }) },
        { "beyond U+FFFF", fromCodePointList ({ 'P', 0x1f3b9, 0x10ffff }), R"(P\ud83c\udfb9\udbff\udfff)", fromCodePointList ({ 'P', 0x1f3b9, 0x10ffff }) },
        { "a lone surrogate", fromCodePointList ({ 0xd800, 'x', 0xdc00 }), R"(\ufffdx\ufffd)", fromCodePointList ({ 0xfffd, 'x', 0xfffd }) },
        { "beyond U+10FFFF", fromCodePointList ({ 0x110000 }), R"(\ufffd)", fromCodePointList ({ 0xfffd }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StoredClipboards stored;
        ASSERT_TRUE (stored.renameSlot ("env", 7, c.name));
        // The smallest and largest int are among the values, to show that the full range survives.
        EXPECT_TRUE (stored.renameSlot ("env", 6, "Plain") && stored.storeSlot ("env", 6, { std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max() }));
        EXPECT_EQ (stored.slots().at ("env")[7].name, c.readAs);
        // The bracket at the end ties the match to the last slot, index 7, where the name was
        // stored.
        EXPECT_TRUE (stored.text().contains (juce::String ("{\"name\": \"") + c.writtenAs + "\", \"values\": null}]")) << stored.text();
        EXPECT_TRUE (stored.text().contains (R"({"name": "Plain", "values": [-2147483648, -1, 0, 2147483647]})")) << stored.text();
        expectWrittenToLast (stored);

        // An earlier version wrote every slot so: read and written again byte for byte, but for U+0007.
        auto written = defaultClipboards();
        written["env"][6] = stored.slots().at ("env")[6];
        written["env"][7] = { c.readAs, { 1 } };
        const auto earlierText = clipboardsJsonText (written);
        const auto fromEarlier = StoredClipboards::fromText (earlierText);
        EXPECT_TRUE (fromEarlier.slots() == written);
        EXPECT_EQ (fromEarlier.text(), earlierText.replace ("\\a", "\\u0007"));
    }
}

TEST (StoredClipboards, CopiesShareUntilOneChanges)
{
    // zeta makes the text differ from the defaults, so the comparison with before shows that the
    // copy kept it.
    auto original = StoredClipboards::fromText (clipboardsTextWith ({ { "zeta", "1" } }));
    const auto before = original.text();
    const auto copy = original;
    // Compares addresses: slots() refers to the same storage in both until one of them changes.
    EXPECT_EQ (&copy.slots(), &original.slots()) << "a copy copied the slots";

    ASSERT_TRUE (original.storeSlot ("osc", 0, { 1 }));
    EXPECT_EQ (copy.text(), before);
    EXPECT_TRUE (copy.slots() == defaultClipboards());
    EXPECT_EQ (original.slots().at ("osc")[0].values, std::vector<int> { 1 });
}
