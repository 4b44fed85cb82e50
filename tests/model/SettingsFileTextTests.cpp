#include "LibraryFixture.h"
#include "SettingsFile.h"
#include "StoreTexts.h"

// A settings file that isn't valid UTF-8, as an 8-bit editor saves it or as damage leaves it. JUCE 7's XML reader
// steps over the bytes a UTF-8 lead byte announces, so it read such text wrongly and, near the end of the file,
// past the end of its buffer (found by fuzzing; AddressSanitizer shows the overrun). JUCE's binary reader takes
// any bytes as strings, which the next save then handed to that XML reader.

namespace
{
    void writeBytes (const juce::File& file, const std::string& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    std::string storedBank (const std::array<juce::uint8, programSysExSize>& message)
    {
        juce::MemoryBlock block (message.data(), message.size());
        return block.toBase64Encoding().toStdString();
    }
} // namespace

TEST_F (LibraryTest, StrayBytesInTheSettingsFileAreReadAsLatin1)
{
    const auto pad = storedMessage ("Pad");
    writeBytes (settings, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"bank0name\" val=\"Caf\xe9\"/>\n"
                          "  <VALUE name=\"bank0v3\" val=\""
                              + storedBank (pad) + "\"/>\n"
                                                   "  <VALUE name=\"bank1name\" val=\"\xf8\xb3 M\xfcller\"/>\n"
                                                   "</PROPERTIES>\n");

    juce::MemoryBlock original;
    ASSERT_TRUE (settings.loadFileAsData (original));

    SettledLibrary library (settings);
    EXPECT_EQ (library.banks[0].name, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    EXPECT_EQ (library.banks[1].name, juce::String (juce::CharPointer_UTF8 ("\xc3\xb8\xc2\xb3 M\xc3\xbcller")));
    ASSERT_EQ (library.banks[0].entries.size(), 1u);
    EXPECT_EQ (library.banks[0].entries[0].data, pad);

    // The mend replaces the file only once its original is kept beside it, and says where.
    const auto kept = folder.getChildFile ("Sorvane-original.settings");
    EXPECT_EQ (library.fileStatus, StoreTexts::mended (kept.getFileName()));
    juce::MemoryBlock keptBytes;
    ASSERT_TRUE (kept.loadFileAsData (keptBytes));
    EXPECT_EQ (keptBytes, original);
    EXPECT_EQ (SettledLibrary (settings).banks[0].name, library.banks[0].name);
    EXPECT_FALSE (folder.getChildFile ("Sorvane-original(2).settings").exists()) << "mended once";
}

TEST_F (LibraryTest, AFileThatCantBeReadWholeIsSetAsideAndTheStoreStartsAfresh)
{
    // JUCE's binary layout after its magic: a little-endian count of pairs, then keys and values, each ended by a
    // zero byte.
    const auto pairs = [] (int count, std::initializer_list<std::string> strings)
    {
        std::string bytes (reinterpret_cast<const char*> (&count), 4);

        for (const auto& text : strings)
            bytes.append (text).push_back ('\0');

        return bytes;
    };

    const auto compressed = [] (const std::string& uncompressed)
    {
        juce::MemoryOutputStream out;
        out.write ("CPRP", 4);
        juce::GZIPCompressorOutputStream (out).write (uncompressed.data(), uncompressed.size());
        return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
    };

    const struct Case
    {
        const char* what;
        std::string bytes;
        const char* firstBank; // nullptr: set aside
    } cases[] {
        { "binary", "PROP" + pairs (1, { "bank0name", "Binary" }), "Binary" },
        { "compressed binary", compressed (pairs (1, { "bank0name", "Packed" })), "Packed" },
        { "binary value that isn't UTF-8", "PROP" + pairs (1, { "bank0name", "Caf\xe9" }), nullptr },
        { "binary key that isn't UTF-8", "PROP" + pairs (2, { "bank0name", "Pads", "\xc3(", "x" }), nullptr },
        { "compressed surrogate", compressed (pairs (1, { "bank0name", "\xed\xa0\x80" })), nullptr },
        { "binary cut short", "PROP" + pairs (2, { "bank0name", "Pads" }), nullptr },
        { "binary count past the bytes", "PROP" + pairs (0x49545245, { "bank0name" }), nullptr },
        { "binary negative count", "PROP" + pairs (-1, {}), nullptr },
        { "compressed stream broken", "CPRP\x78\x9c\xff\xff", nullptr },
        { "XML cut off after a lead byte", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                           "  <VALUE name=\"bank0name\" val=\"Pads \xf0",
          nullptr },
        { "XML of another kind", "<BANKS><VALUE name=\"bank0name\" val=\"Other\"/></BANKS>", nullptr },
        { "neither", "\x01\x02 not settings", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        folder.createDirectory();
        writeBytes (settings, c.bytes);

        SettledLibrary library (settings);
        const auto kept = folder.getChildFile ("Sorvane-unreadable.settings");

        if (c.firstBank != nullptr)
        {
            EXPECT_EQ (library.banks[0].name, c.firstBank);
            EXPECT_TRUE (library.fileStatus.isEmpty());
            EXPECT_FALSE (kept.exists());
            continue;
        }

        // Nothing of the file reaches the store, the file itself is kept whole beside the new one, and saving
        // gives a settings file that reads back.
        EXPECT_EQ (library.banks[0].name, "Bank 1");
        EXPECT_EQ (library.clipboardsToJson(), clipboardsJsonText (defaultClipboards()));
        EXPECT_EQ (library.fileStatus, "Unreadable settings file set aside as Sorvane-unreadable.settings");
        juce::MemoryBlock keptBytes;
        ASSERT_TRUE (kept.loadFileAsData (keptBytes));
        EXPECT_EQ (std::string (static_cast<const char*> (keptBytes.getData()), keptBytes.getSize()), c.bytes);

        saved (library, LibraryChanges::renameBank (0, "Fresh"));
        EXPECT_EQ (SettledLibrary (settings).banks[0].name, "Fresh");
        EXPECT_TRUE (kept.existsAsFile());
    }

    // A second unreadable file is set aside beside the first, which stays as it was.
    writeBytes (settings, "PROP");
    EXPECT_EQ (SettledLibrary (settings).fileStatus, "Unreadable settings file set aside as Sorvane-unreadable(2).settings");
    EXPECT_TRUE (folder.getChildFile ("Sorvane-unreadable.settings").existsAsFile());
}
