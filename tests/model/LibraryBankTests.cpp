/*
 * Checks both directions of a bank file: parseSysExPrograms picking program messages out of raw
 * bytes, and Bank::toSysEx writing a bank for firmware 3 or 2. Messages come from storedMessage
 * and are then damaged or surrounded with stray bytes, so each expected result is known byte for
 * byte. Entries are held in the firmware 3 form, so firmware 2 messages are converted on the way
 * in and on the way out.
 */
#include "LibraryFixture.h"
#include "Program.h"

namespace
{
    // A template because it takes vectors as well as arrays of both message sizes.
    template <typename Bytes>
    void append (std::vector<juce::uint8>& out, const Bytes& bytes)
    {
        out.insert (out.end(), bytes.begin(), bytes.end());
    }
}

TEST (LibraryBank, ParserFindsMessagesAmongStrayBytes)
{
    const auto first = storedMessage ("First", 3, 4);
    auto second = storedMessage ("Second", 2);
    second[7] = 0x10;    // a wrong layout byte and a spare byte: stored messages are taken as they are
    second[58] = 0x55;
    const auto third = storedMessage ("Third", 1);

    // The stray F0 stands just before a whole message: a parser that took it for a start and
    // skipped ahead to the next F7 would lose the first program.
    std::vector<juce::uint8> file { 0x01, 0xF0, 0x00 };
    append (file, first);
    append (file, second);
    append (file, std::vector<juce::uint8> { 0x00, 0xF7 });
    append (file, third);
    append (file, initProgramSysEx);
    append (file, std::vector<juce::uint8> { 0xF7, 0xF0, 0x7F });
    file.insert (file.end(), first.begin(), first.begin() + 200);   // cut off before its end

    // Starts with one entry to show that parsing adds to the list; the result counts the 4 new
    // ones, not the 5 held.
    std::vector<ProgramEntry> entries (1);
    EXPECT_EQ (parseSysExPrograms (file.data(), (int) file.size(), entries), 4);

    ASSERT_EQ (entries.size(), 5u);  // appended after what was there
    EXPECT_EQ (entries[1].data, first);
    EXPECT_EQ (entries[2].data, second);
    EXPECT_EQ (entries[3].data, third);
    EXPECT_EQ (entries[4].data, Program().toSysEx (-1));   // the 176-byte INIT, converted
    EXPECT_EQ (entries[4].data[6], 3);

    for (const auto& entry : entries)
        EXPECT_FALSE (entry.selected);
}

TEST (LibraryBank, ParserRejectsWhatIsNotAWholeMessage)
{
    const auto message = storedMessage ("Name", 1);
    // Each case spoils one thing in a whole message. The first only shortens the size, since
    // writing F0 to byte 0 changes nothing there. Part bytes 0 and 4 are the nearest values
    // outside the accepted 1 to 3.
    const struct Case { const char* what; int size; juce::uint8 changedByte, changedTo; } cases[] {
        { "one byte short", programSysExSize - 1, 0, 0xF0 },
        { "part byte 0", programSysExSize, 6, 0 },
        { "part byte 4", programSysExSize, 6, 4 },
        { "no F7 at the end", programSysExSize, programSysExSize - 1, 0x7F },
        { "another maker", programSysExSize, 3, 0x23 },
        // What no send can take must not reach a bank: every data byte below 0x80.
        { "a status byte inside", programSysExSize, 100, 0x80 },
        { "an early F7", programSysExSize, 40, 0xF7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = message;
        bytes[c.changedByte] = c.changedTo;
        std::vector<ProgramEntry> entries;
        EXPECT_EQ (parseSysExPrograms (bytes.data(), c.size, entries), 0);
        EXPECT_TRUE (entries.empty());
    }

    auto legacy = initProgramSysEx;
    legacy[100] = 0x90;
    std::vector<ProgramEntry> entries;
    EXPECT_EQ (parseSysExPrograms (legacy.data(), (int) legacy.size(), entries), 0) << "the same rule for firmware 2";

    // A null pointer with a positive size, and a negative size with real data, both count as no
    // input.
    EXPECT_EQ (parseSysExPrograms (nullptr, 100, entries), 0);
    EXPECT_EQ (parseSysExPrograms (message.data(), -5, entries), 0);
}

TEST (LibraryBank, BankFileBytesPerFirmware)
{
    Bank bank;
    bank.entries = { entryFor (storedMessage ("PartA", 1, 7)), entryFor (storedMessage ("Pad", 3, 2)) };

    const auto firmware3 = bank.toSysEx (3);
    ASSERT_EQ (firmware3.getSize(), 2u * programSysExSize);
    EXPECT_EQ (std::memcmp (firmware3.getData(), bank.entries[0].data.data(), programSysExSize), 0);
    EXPECT_EQ (std::memcmp (firmware3.begin() + programSysExSize, bank.entries[1].data.data(), programSysExSize), 0);

    const auto firmware2 = bank.toSysEx (2);
    ASSERT_EQ (firmware2.getSize(), 2u * legacyProgramSysExSize);

    for (size_t i = 0; i < bank.entries.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        Program program;
        ASSERT_TRUE (program.fromSysEx (bank.entries[i].data.data(), programSysExSize));
        // The expected bytes come from the same codec, so this pins that the bank uses it for each
        // entry and places the results back to back, not what the layout itself is.
        const auto expected = program.toLegacySysEx (-1);
        const auto* written = static_cast<const juce::uint8*> (firmware2.getData()) + i * legacyProgramSysExSize;
        EXPECT_TRUE (std::equal (expected.begin(), expected.end(), written));
        // The part byte becomes 3 on conversion, though the first entry was stored with 1.
        EXPECT_EQ (written[6], 3);
    }

    // An entry the codec refuses still goes out, as it is.
    auto broken = storedMessage ("Broken");
    broken[100] = 0x90;
    bank.entries.push_back (entryFor (broken));
    const auto withBroken = bank.toSysEx (2);
    // Message sizes can differ within one file: two converted messages of 176 bytes and one of 216
    // make 568.
    ASSERT_EQ (withBroken.getSize(), 2u * legacyProgramSysExSize + programSysExSize);
    EXPECT_EQ (std::memcmp (withBroken.begin() + 2 * legacyProgramSysExSize, broken.data(), programSysExSize), 0);
}
