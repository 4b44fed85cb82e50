#include "LibraryFixture.h"
#include "SettingsFile.h"

// A settings file that isn't valid UTF-8, as an 8-bit editor saves it or as damage leaves it. JUCE 7's XML reader
// steps over the bytes a UTF-8 lead byte announces, so it read such text wrongly and, near the end of the file,
// past the end of its buffer (found by fuzzing; AddressSanitizer shows the overrun).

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
}

TEST_F (LibraryTest, StrayBytesInTheSettingsFileAreReadAsLatin1)
{
    const auto pad = storedMessage ("Pad");
    writeBytes (settings, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"bank0name\" val=\"Caf\xe9\"/>\n"
                          "  <VALUE name=\"bank0v3\" val=\"" + storedBank (pad) + "\"/>\n"
                          "  <VALUE name=\"bank1name\" val=\"\xf8\xb3 M\xfcller\"/>\n"
                          "</PROPERTIES>\n");

    Library library (settings);
    EXPECT_EQ (library.banks[0].name, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    EXPECT_EQ (library.banks[1].name, juce::String (juce::CharPointer_UTF8 ("\xc3\xb8\xc2\xb3 M\xc3\xbcller")));
    ASSERT_EQ (library.banks[0].entries.size(), 1u);
    EXPECT_EQ (library.banks[0].entries[0].data, pad);
}

TEST_F (LibraryTest, AFileCutOffAfterALeadByteGivesTheDefaults)
{
    writeBytes (settings, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"bank0name\" val=\"Pads \xf0");

    Library library (settings);
    EXPECT_EQ (library.banks[0].name, "Bank 1");
    EXPECT_TRUE (library.banks[0].entries.empty());
}
