/*
 * Checks which byte arrays count as a program message and how the program name is read out of one.
 * The tests build a zero-filled message with a valid header and a closing F7, overwrite a byte or
 * the name field, and pass it on as a pointer and a length. The built-in INIT message goes through
 * the same two functions as a real example of the 176-byte layout. Null pointers are tried with a
 * plausible length, so the length alone must never lead to a read.
 */
#include "ProgramSysEx.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<juce::uint8> emptyMessage (int size)
{
    // The header is copied over existing elements and does not grow the vector, so size must be at
    // least the header's length.
    std::vector<juce::uint8> bytes ((size_t) size, 0);
    std::copy (programSysExHeader.begin(), programSysExHeader.end(), bytes.begin());
    // Placed by position from the end, so the 175 and 217 byte rows still close with F7 and can
    // fail only on their length.
    bytes.back() = 0xF7;
    return bytes;
}
}

TEST (ProgramSysEx, Validator)
{
    // A row patches at most one byte, and an offset of -1 leaves the message as built. The row
    // with 217 for both sizes shows that agreeing with the expected size is not enough: the size
    // must also belong to a known layout.
    const struct Case { const char* what; int size, expected, at, byte; bool valid; } cases[] {
        { "216 bytes",                      216, 216,  -1, 0,    true },
        { "176 bytes",                      176, 176,  -1, 0,    true },
        { "216 bytes expected as 176",      216, 176,  -1, 0,    false },
        { "175 bytes",                      175, 176,  -1, 0,    false },
        { "177 bytes",                      177, 176,  -1, 0,    false },
        { "217 bytes",                      217, 216,  -1, 0,    false },
        { "217 bytes expected as 217",      217, 217,  -1, 0,    false },
        { "part A",                         216, 216,   6, 1,    true },
        { "part B",                         216, 216,   6, 2,    true },
        { "part byte 0",                    216, 216,   6, 0,    false },
        { "part byte 4",                    216, 216,   6, 4,    false },
        { "last byte not F7",               216, 216, 215, 0x7F, false },
        { "no F0",                          216, 216,   0, 0xF8, false },
        { "other maker",                    176, 176,   3, 0x23, false },
        { "other device",                   176, 176,   5, 0x03, false },
        { "layout byte of the other size",  216, 216,   7, 0x10, true },
        { "stray status byte in a value",   216, 216, 100, 0x90, false },
        { "stray F7 in the name",           176, 176,  12, 0xF7, false },
        { "data byte 7F",                   176, 176, 174, 0x7F, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = emptyMessage (c.size);

        if (c.at >= 0)
            bytes[(size_t) c.at] = (juce::uint8) c.byte;

        EXPECT_EQ (isProgramSysEx (bytes.data(), (int) bytes.size(), c.expected), c.valid);
    }

    EXPECT_FALSE (isProgramSysEx (nullptr, 216, 216));
    EXPECT_TRUE (isProgramSysEx (initProgramSysEx.data(), (int) initProgramSysEx.size(), 176));
}

TEST (ProgramSysEx, NameBytes)
{
    // Names fill the whole eight-byte field. Only trailing spaces are dropped, while a zero byte
    // hides whatever follows it.
    const struct Case { const char* what; std::vector<juce::uint8> name; juce::String expected; } cases[] {
        { "padded with spaces",      { 'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ' },  "AB" },
        { "eight characters",        { 'B', 'a', 's', 's', 'z', 'L', 'e', 'a' },  "BasszLea" },
        { "inner spaces kept",       { ' ', 'a', ' ', 'b', ' ', ' ', ' ', ' ' },  " a b" },
        { "zero byte ends it",       { 'A', 'B', 0, 'C', 'D', 'E', 'F', 'G' },    "AB" },
        { "zero first",              { 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G' },    "" },
        // Each byte is one character, whatever a UTF-8 reader would make of it.
        { "bytes above 7F",          { 'A', 0xE9, 0xC3, 0xA9, ' ', ' ', ' ', ' ' },
                                     juce::String ("A") + juce::String::charToString (0xE9)
                                         + juce::String::charToString (0xC3) + juce::String::charToString (0xA9) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = emptyMessage (216);
        std::copy (c.name.begin(), c.name.end(), bytes.begin() + programNameOffset);
        EXPECT_EQ (programNameFromSysEx (bytes.data(), (int) bytes.size()), c.expected);
    }

    // Properly framed by F0 and F7 and holding two name characters, but only eleven bytes long, so
    // the name must come back empty instead of "AB".
    const std::vector<juce::uint8> tooShort { 0xF0, 0x00, 0x21, 0x22, 0x4D, 0x02, 0x03, 0x30, 'A', 'B', 0xF7 };
    EXPECT_EQ (programNameFromSysEx (tooShort.data(), (int) tooShort.size()), juce::String());
    EXPECT_EQ (programNameFromSysEx (nullptr, 216), juce::String());
    EXPECT_EQ (programNameFromSysEx (initProgramSysEx.data(), (int) initProgramSysEx.size()), "INIT");
}
