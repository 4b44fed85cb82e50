#include "LibraryFixture.h"
#include "SettingsFile.h"

#include <limits>

namespace
{
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();

    bool sameSlot (const ClipSlot& a, const ClipSlot& b)
    {
        return a.name == b.name && a.values == b.values;
    }

    juce::String resetText()
    {
        juce::String text ("{");
        const char* keys[] { "arp", "delay", "env", "filter", "fx", "keyboard", "knobs",
                             "lfo", "matrices", "matrix", "ops", "osc", "reverb", "voice" };

        for (const char* key : keys)
        {
            text << (text.length() > 1 ? ", " : "") << "\"" << key << "\": [";

            for (int k = 1; k <= 8; ++k)
                text << (k > 1 ? ", " : "") << "{\"name\": \"Entry " << k << "\", \"values\": null}";

            text << "]";
        }

        return text + "}";
    }
}

TEST_F (LibraryTest, ResetClipboardsText)
{
    Library library (settings);
    library.clipboardsFor ("osc")[3] = { "Changed", { 1, 2 } };
    library.resetClipboards();
    EXPECT_EQ (library.clipboardsToJson(), resetText());
    EXPECT_FALSE (settings.exists());

    library.clipboardsFor ("custom");   // a key outside the sections is carried as an empty array
    EXPECT_TRUE (library.clipboardsToJson().contains ("}], \"custom\": [], \"delay\": [{"));
}

TEST_F (LibraryTest, ClipboardsExportThenImport)
{
    const juce::String quoted ("Say \"hi\" \\ now");
    // The last character lies beyond U+FFFF: JSON writes it as two escaped halves.
    const juce::String nonAscii (juce::CharPointer_UTF8 ("Pad \xe2\x99\xaa \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb9"));

    Library source (settings);
    edit (source, [&] (Library& l)
          {
              l.clipboardsFor ("osc")[0] = { quoted, { 0, -5, intMax, intMin } };
              l.clipboardsFor ("env")[7] = { nonAscii, { 127 } };
              l.clipboardsFor ("matrix")[2] = { {}, {} };
              l.clipboardsFor (""); // a key JSON cannot give back must not spoil the rest of the text
          });
    const auto text = source.clipboardsToJson();
    EXPECT_FALSE (text.containsChar ('\n'));

    Library target (folder.getChildFile ("other.settings"));
    ASSERT_TRUE (target.clipboardsFromJson (text));
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("osc")[0], { quoted, { 0, -5, intMax, intMin } }));
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("env")[7], { nonAscii, { 127 } }));
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("matrix")[2], { {}, {} }));
    EXPECT_TRUE (sameSlot (target.clipboardsFor ("osc")[1], { "Entry 2", {} }));
    EXPECT_EQ (target.clipboards.size(), 14u);

    // Through the settings file, as the next process start reads them.
    Library restarted (settings);
    EXPECT_EQ (restarted.clipboardsToJson(), target.clipboardsToJson());
    EXPECT_EQ (restarted.clipboardsFor ("env")[7].name, nonAscii);

    ASSERT_TRUE (writeSettingsFile (settings, { { "clipboards", "{\"osc\": [" } }));
    EXPECT_EQ (Library (settings).clipboardsToJson(), resetText());
}

TEST_F (LibraryTest, ClipboardsImportCases)
{
    juce::String tenElements ("{\"osc\": [");

    for (int k = 0; k < 10; ++k)
        tenElements << (k > 0 ? ", " : "") << "{\"name\": \"S" << k << "\", \"values\": [" << k << "]}";

    tenElements << "]}";

    const struct Case { const char* what; juce::String json; bool accepted; std::vector<ClipSlot> osc; } cases[] {
        { "one element", R"({"osc": [{"name": "Bright", "values": [1, 2, 3, 4, 5]}]})", true,
          { { "Bright", { 1, 2, 3, 4, 5 } } } },
        { "more elements than slots", tenElements, true,
          { { "S0", { 0 } }, { "S1", { 1 } }, { "S2", { 2 } }, { "S3", { 3 } },
            { "S4", { 4 } }, { "S5", { 5 } }, { "S6", { 6 } }, { "S7", { 7 } } } },
        { "missing names, elements that are no objects", R"({"osc": [{"values": [7]}, 5, "text", null]})", true,
          { { "Entry 1", { 7 } }, { "Entry 2", {} }, { "Entry 3", {} }, { "Entry 4", {} } } },
        { "values of the wrong type",
          R"({"osc": [{"name": "S", "values": "12"}, {"name": "N", "values": null}, {"name": "O", "values": {"a": 1}}, {"name": 42}]})",
          true, { { "S", {} }, { "N", {} }, { "O", {} }, { "42", {} } } },
        { "numbers beyond int",
          R"({"osc": [{"name": "Big", "values": [3000000000, -3000000000, 1e300, -1e300, 2.7, -2.7, true, "9", -2147483648]}]})",
          true, { { "Big", { intMax, intMin, intMax, intMin, 2, -2, 1, 9, intMin } } } },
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
        Library library (settings);
        const auto defaults = library.clipboards;
        auto& osc = library.clipboardsFor ("osc");

        for (int k = 0; k < 8; ++k)
            osc[(size_t) k] = { "Kept " + juce::String (k), { 100 + k } };

        EXPECT_EQ (library.clipboardsFromJson (c.json), c.accepted);
        ASSERT_EQ (osc.size(), 8u);

        for (size_t k = 0; k < osc.size(); ++k)
        {
            SCOPED_TRACE ((int) k);
            const ClipSlot kept { "Kept " + juce::String ((int) k), { 100 + (int) k } };
            EXPECT_TRUE (sameSlot (osc[k], k < c.osc.size() ? c.osc[k] : kept))
                << osc[k].name << " with " << osc[k].values.size() << " values";
        }

        for (const auto& [key, slots] : library.clipboards)
            if (key != "osc")
                for (size_t k = 0; k < slots.size(); ++k)
                    EXPECT_TRUE (sameSlot (slots[k], defaults.at (key)[k])) << key;
    }
}
