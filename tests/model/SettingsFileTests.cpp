#include "SettingsFile.h"

#include <gtest/gtest.h>
#include <string>

TEST (SettingsFile, BlockFromBase64TrustsNoCount)
{
    const juce::MemoryBlock five ("\x01\x02\x03\x04\x05", 5);
    const auto text = five.toBase64Encoding();   // "5." and seven characters, which hold 5 bytes
    const auto characters = text.fromFirstOccurrenceOf (".", false, false);
    ASSERT_EQ (characters.length(), 7);

    const struct Case { const char* what; juce::String text; bool accepted; size_t size; } cases[] {
        { "intact", text, true, 5 },
        { "empty block", "0.", true, 0 },
        { "smaller count", "3." + characters, true, 3 },
        { "count larger than the characters hold", "2000000000." + characters, true, 5 },
        { "count beyond 64 bits", "999999999999999999999999." + characters, true, 5 },
        { "negative count", "-1." + characters, false, 0 },
        { "count with letters", "5x." + characters, false, 0 },
        { "no count", "." + characters, false, 0 },
        { "no full stop", "5", false, 0 },
        { "empty text", "", false, 0 },
    };

    const auto bytesOf = [] (const juce::MemoryBlock& block) { return std::string (block.begin(), block.end()); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryBlock result ("untouched", 9);
        EXPECT_EQ (blockFromBase64 (c.text, result), c.accepted);
        EXPECT_EQ (bytesOf (result), c.accepted ? bytesOf (five).substr (0, c.size) : std::string ("untouched"));
    }
}
