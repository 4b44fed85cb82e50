/*
 * Follows the clipboards through the library: changes go in as LibraryChanges, and the result is
 * read back from the library, from its JSON text and from the settings file. The fixture's tests
 * cover reset, export and import, a restart, and a stored text that can't be read. The last test
 * needs no file and applies imports straight to a LibraryContent, checking which slots are
 * replaced and which stay.
 */
#include "LibraryFixture.h"
#include "SettingsFile.h"
#include "StoreTexts.h"

#include <limits>

namespace
{
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();

    bool sameSlot (const ClipSlot& a, const ClipSlot& b)
    {
        return a.name == b.name && a.values == b.values;
    }

    // Spells out the expected text without the writer, so the two can disagree. It is compared
    // character by character: the alphabetical order of keys, the spacing and null for a slot
    // without values all count.
    juce::String resetText()
    {
        juce::String text ("{");
        const char* keys[] { "arp", "delay", "env", "filter", "fx", "keyboard", "knobs", "lfo", "matrices", "matrix", "ops", "osc", "reverb", "voice" };

        for (const char* key : keys)
        {
            // The opening brace alone has length 1, so the first key gets no comma.
            text << (text.length() > 1 ? ", " : "") << "\"" << key << "\": [";

            // Names count from 1 while slots count from 0: slot 3 is "Entry 4".
            for (int k = 1; k <= 8; ++k)
                text << (k > 1 ? ", " : "") << "{\"name\": \"Entry " << k << "\", \"values\": null}";

            text << "]";
        }

        return text + "}";
    }
} // namespace

TEST_F (LibraryTest, ResetClipboardsText)
{
    SettledLibrary library (settings);
    // Gives the reset a name and values to undo; on an untouched library the test would pass even
    // if the reset did nothing.
    library.change (LibraryChanges::storeClipSlot ("osc", 3, { 1, 2 }));
    library.change (LibraryChanges::renameClipSlot ("osc", 3, "Changed"));
    saved (library, LibraryChanges::resetClipboards());
    EXPECT_EQ (library.clipboardsToJson(), resetText());
    // Reads the file itself, as the library's own text would not show a reset that was never
    // written.
    EXPECT_EQ (loadSettingsFile (settings).values["clipboards"], resetText());
    // A key that is no section gives an empty list.
    EXPECT_TRUE (library.clipboardsFor ("custom").empty());
}

TEST_F (LibraryTest, ClipboardsExportThenImport)
{
    // Quotes and backslashes must be escaped on the way out and restored on the way in.
    const juce::String quoted ("Say \"hi\" \\ now");
    // The last character lies beyond U+FFFF: JSON writes it as two escaped halves.
    const juce::String nonAscii (juce::CharPointer_UTF8 ("Pad \xe2\x99\xaa \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb9"));

    SettledLibrary source (settings);
    source.change (LibraryChanges::storeClipSlot ("osc", 0, { 0, -5, intMax, intMin }));
    source.change (LibraryChanges::renameClipSlot ("osc", 0, quoted));
    source.change (LibraryChanges::storeClipSlot ("env", 7, { 127 }));
    source.change (LibraryChanges::renameClipSlot ("env", 7, nonAscii));
    // An empty name is still a name: it must come back empty and not turn into "Entry 3", as a
    // missing one would.
    saved (source, LibraryChanges::renameClipSlot ("matrix", 2, {}));
    const auto text = source.clipboardsToJson();
    EXPECT_FALSE (text.containsChar ('\n'));

    // Has a settings file of its own, so nothing but the exported text can bring the source's
    // slots here.
    SettledLibrary target (folder.getChildFile ("other.settings"));
    saved (target, LibraryChanges::importClipboards (text));
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("osc")[0], { quoted, { 0, -5, intMax, intMin } }));
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("env")[7], { nonAscii, { 127 } }));
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("matrix")[2], { {}, {} }));
    // Never changed in the source, so it arrives with its default name and no values.
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("osc")[1], { "Entry 2", {} }));
    EXPECT_EQ (target.clipboards.slots().size(), 14u);

    // Through the settings file, as the next process start reads them.
    SettledLibrary restarted (settings);
    // One side was read from the source's settings file and the other imported from its text;
    // equal texts show that both ways keep the same content.
    EXPECT_EQ (restarted.clipboardsToJson(), target.clipboardsToJson());
    EXPECT_EQ (restarted.clipboardsFor ("env")[7].name, nonAscii);
}

TEST_F (LibraryTest, ClipboardsThatCantBeReadAreNeverWrittenOver)
{
    // One number beyond a double makes the whole text unreadable: the store shows the defaults, and a slot stored
    // on them keeps what was there under a key of its own.
    const juce::String unreadable (R"({"osc": [{"name": "Mine", "values": [1e999]}]})");
    // Must be written before the library is constructed, which reads the file then.
    ASSERT_TRUE (writeSettingsFile (settings, { { "clipboards", unreadable } }));

    SettledLibrary library (settings);
    // Nothing was changed yet, so these defaults come from the failed read alone.
    EXPECT_EQ (library.clipboardsToJson(), resetText());

    saved (library, LibraryChanges::storeClipSlot ("env", 1, { 5 }));
    // The status names the key under which the old text now stands, so the user can find it.
    EXPECT_EQ (library.fileStatus, StoreTexts::clipboardsKeptAs ("clipboardsUnreadable"));

    const auto values = loadSettingsFile (settings).values;
    // Must be the same text to the character, although it could not be parsed.
    EXPECT_EQ (values.at ("clipboardsUnreadable"), unreadable);
    // A new library on the same file finds the stored slot, so "clipboards" holds readable text
    // again beside the one set aside.
    EXPECT_EQ (SettledLibrary (settings).clipboardsFor ("env")[1].values, std::vector<int> { 5 });
}

TEST (LibraryChanges, ClipboardsImportCases)
{
    // Two elements more than a section has slots: S0 to S7 are taken, S8 and S9 dropped.
    juce::String tenElements ("{\"osc\": [");

    for (int k = 0; k < 10; ++k)
        tenElements << (k > 0 ? ", " : "") << "{\"name\": \"S" << k << "\", \"values\": [" << k << "]}";

    tenElements << "]}";

    const struct Case
    {
        const char* what;
        juce::String json;
        bool accepted;
        // The expected first slots of "osc"; those past the end of this list must keep what they
        // had. An empty list with accepted true means a valid text that touches no slot.
        std::vector<ClipSlot> osc;
    } cases[] {
        { "one element", R"({"osc": [{"name": "Bright", "values": [1, 2, 3, 4, 5]}]})", true, { { "Bright", { 1, 2, 3, 4, 5 } } } },
        { "more elements than slots", tenElements, true, { { "S0", { 0 } }, { "S1", { 1 } }, { "S2", { 2 } }, { "S3", { 3 } }, { "S4", { 4 } }, { "S5", { 5 } }, { "S6", { 6 } }, { "S7", { 7 } } } },
        { "missing names, elements that are no objects", R"({"osc": [{"values": [7]}, 5, "text", null]})", true, { { "Entry 1", { 7 } }, { "Entry 2", {} }, { "Entry 3", {} }, { "Entry 4", {} } } },
        { "values of the wrong type",
          R"({"osc": [{"name": "S", "values": "12"}, {"name": "N", "values": null}, {"name": "O", "values": {"a": 1}}, {"name": 42}]})",
          true,
          { { "S", {} }, { "N", {} }, { "O", {} }, { "42", {} } } },
        { "numbers beyond int",
          R"({"osc": [{"name": "Big", "values": [3000000000, -3000000000, 1e300, -1e300, 2.7, -2.7, true, "9", -2147483648]}]})",
          true,
          { { "Big", { intMax, intMin, intMax, intMin, 2, -2, 1, 9, intMin } } } },
        { "unknown key only", R"({"oscillator": [{"name": "X"}]})", true, {} },
        { "section key without an array", R"({"osc": {"name": "X"}})", true, {} },
        { "empty object", "{}", true, {} },
        { "top-level array", "[]", false, {} },
        { "array holding an object", R"([{"osc": []}])", false, {} },
        { "broken text", R"({"osc": [{"name": "X"})", false, {} },
        { "plain value", "42", false, {} },
        { "empty text", "", false, {} },
        { "not JSON", "clipboards", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LibraryContent content;
        // Taken before the loop changes "osc", to compare the other sections with at the end.
        const auto defaults = content.clipboards.slots();

        for (int k = 0; k < 8; ++k)
        {
            // Gives each slot its own mark, such as "Kept 3" with { 103 }, so a slot left alone
            // differs from both an imported one and a default.
            applyChange (LibraryChanges::renameClipSlot ("osc", k, "Kept " + juce::String (k)), content);
            applyChange (LibraryChanges::storeClipSlot ("osc", k, { 100 + k }), content);
        }

        // An accepted import counts as a change even if no slot differs afterwards, as with "{}".
        EXPECT_EQ (applyChange (LibraryChanges::importClipboards (c.json), content).changed, c.accepted);
        const auto& osc = content.clipboards.slots().at ("osc");
        ASSERT_EQ (osc.size(), 8u);

        for (size_t k = 0; k < osc.size(); ++k)
        {
            SCOPED_TRACE ((int) k);
            const ClipSlot kept { "Kept " + juce::String ((int) k), { 100 + (int) k } };
            // For a text of four elements, slots 0 to 3 are compared with the list and slots 4 to
            // 7 with their marks.
            EXPECT_TRUE (sameSlot (osc[k], k < c.osc.size() ? c.osc[k] : kept))
                << osc[k].name << " with " << osc[k].values.size() << " values";
        }

        // The texts name "osc" or an unknown key, so every other section must still hold its
        // defaults.
        for (const auto& [key, slots] : content.clipboards.slots())
            if (key != "osc")
                for (size_t k = 0; k < slots.size(); ++k)
                    EXPECT_TRUE (sameSlot (slots[k], defaults.at (key)[k])) << key;
    }
}
