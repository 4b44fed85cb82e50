/*
 * Tests the functions that turn stored text and bytes back into settings: base64 blocks, settings
 * in XML, binary and compressed form, and whole files on disk. The helpers build such bytes by
 * hand, well formed or not, and parseExactly hands them to parseSettings in a block without slack.
 * One table holds bytes that must be refused without giving a value, another holds bytes that must
 * give a certain bank0name. The last test writes and reads a file with both this code and JUCE's
 * PropertiesFile.
 */
#include "Base64Text.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

// The count before the full stop may only shorten the block. Seven characters of 6 bits hold 42
// bits, so 5 whole bytes: a count of 2000000000 still gives 5, while a count of 3 gives the first
// 3.
TEST (SettingsFile, BlockFromBase64TrustsNoCount)
{
    const juce::MemoryBlock five ("\x01\x02\x03\x04\x05", 5);
    const auto text = five.toBase64Encoding(); // "5." and seven characters, which hold 5 bytes
    const auto characters = text.fromFirstOccurrenceOf (".", false, false);
    ASSERT_EQ (characters.length(), 7);

    const struct Case
    {
        const char* what;
        juce::String text;
        bool accepted;
        size_t size;
    } cases[] {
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

    const auto bytesOf = [] (const juce::MemoryBlock& block)
    {
        return std::string (block.begin(), block.end());
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Filled beforehand, so that a refused text can be shown to leave the result as it was.
        juce::MemoryBlock result ("untouched", 9);
        EXPECT_EQ (blockFromBase64 (c.text, result), c.accepted);
        EXPECT_EQ (bytesOf (result), c.accepted ? bytesOf (five).substr (0, c.size) : std::string ("untouched"));
    }
}

namespace
{
    std::string repeated (const std::string& piece, int times)
    {
        std::string text;
        text.reserve (piece.size() * (size_t) times);

        for (int i = 0; i < times; ++i)
            text += piece;

        return text;
    }

    // The count is written as given, in the machine's byte order, and isn't checked against the
    // strings, so a case can announce more pairs than follow. The strings alternate key and value,
    // each ended by a zero byte.
    std::string binaryPairs (int count, std::initializer_list<std::string> strings)
    {
        std::string bytes ("PROP");
        bytes.append (reinterpret_cast<const char*> (&count), 4);

        for (const auto& text : strings)
            bytes.append (text).push_back ('\0');

        return bytes;
    }

    // Takes what binaryPairs returns: the first 4 bytes, its magic, are replaced by CPRP, and the
    // rest is compressed. Anything shorter than 4 bytes would make the size wrap.
    std::string compressed (const std::string& binary)
    {
        juce::MemoryOutputStream out;
        out.write ("CPRP", 4);
        // The compressor is a temporary, destroyed at the end of this statement, which flushes its
        // last bytes into out before they are read below.
        juce::GZIPCompressorOutputStream (out, 9).write (binary.data() + 4, binary.size() - 4);
        return { static_cast<const char*> (out.getData()), out.getDataSize() };
    }

    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";

    /** The bytes in a heap block of exactly their size, so that a read past the end is a read past the block. */
    SettingsContent parseExactly (const std::string& bytes)
    {
        // A std::string keeps a zero byte after its last one, which would hide a reader that goes
        // one byte too far.
        const auto block = std::make_unique<char[]> (bytes.size());
        std::memcpy (block.get(), bytes.data(), bytes.size());
        return parseSettings (block.get(), bytes.size());
    }

    // JUCE takes a plain char pointer for ASCII, so text with other characters has to be marked as
    // UTF-8.
    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    /** UTF-8 text as UTF-16, little-endian, with its byte-order mark, as some editors save a file. */
    std::string utf16 (const std::string& text)
    {
        std::string bytes ("\xff\xfe");
        const auto characters = juce::String::fromUTF8 (text.data(), (int) text.size());

        for (auto p = characters.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            // Low byte first: U+00E9 becomes e9 00. No surrogate pairs are made, so the text must
            // stay within U+FFFF.
            bytes.push_back ((char) (c & 0xff));
            bytes.push_back ((char) (c >> 8));
        }

        return bytes;
    }
} // namespace

// Bytes anyone may have written, each cut where a reader that trusts them reads on past their end; with every
// padding, one of the cuts falls at the end of an allocation.
TEST (SettingsFile, HostileBytesAreRefusedWithinTheirBounds)
{
    using Outcome = SettingsContent::Outcome;
    const auto bomb = repeated ("a", 64 << 20);

    const struct Case
    {
        const char* what;
        std::function<std::string (const std::string& padding)> bytes;
        Outcome outcome;
        // False for the cases that ignore the padding and are large, which then run once instead
        // of 32 times.
        bool padded = true;
    } cases[] {
        { "a value cut in a hexadecimal reference", [] (auto& pad)
          {
              return header + "<VALUE name=\"bank0name\" val=\"" + pad + "&#x";
          },
          Outcome::damaged },
        { "a value cut in a decimal reference", [] (auto& pad)
          {
              return header + "<VALUE name=\"bank0name\" val=\"" + pad + "&#12";
          },
          Outcome::damaged },
        { "a value cut after &#", [] (auto& pad)
          {
              return header + "<VALUE name=\"bank0name\" val=\"" + pad + "&#";
          },
          Outcome::damaged },
        { "a value cut in a named reference", [] (auto& pad)
          {
              return header + "<VALUE name=\"bank0name\" val=\"" + pad + "&am";
          },
          Outcome::damaged },
        { "text cut in a reference", [] (auto& pad)
          {
              return header + pad + "&#x";
          },
          Outcome::damaged },
        { "a value cut after a lead byte", [] (auto& pad)
          {
              // 0xf0 announces a character of four bytes, of which the other three are missing.
              return header + "<VALUE name=\"bank0name\" val=\"" + pad + "\xf0";
          },
          Outcome::damaged },
        { "nested 100,000 deep", [] (auto& pad)
          {
              return header + pad + repeated ("<a>", 100000);
          },
          Outcome::damaged },
        { "entities that grow", [] (auto& pad)
          {
              return "<!DOCTYPE p [<!ENTITY a \"" + pad + "aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><PROPERTIES><VALUE name=\"x\" val=\"&b;\"/></PROPERTIES>";
          },
          Outcome::damaged },
        { "another root", [] (auto& pad)
          {
              return "<BANKS><VALUE name=\"bank0name\" val=\"" + pad + "\"/></BANKS>";
          },
          Outcome::damaged },
        { "binary cut short", [] (auto& pad)
          {
              // Two pairs need four strings; only two follow.
              return binaryPairs (2, { "bank0name", pad + "Pads" });
          },
          Outcome::damaged },
        { "binary count past the bytes", [] (auto& pad)
          {
              // Over 1.2 billion pairs are announced with two strings behind them, so neither a
              // loop nor an allocation may go by the count alone.
              return binaryPairs (0x49545245, { "bank0name", pad });
          },
          Outcome::damaged },
        { "binary string that isn't UTF-8", [] (auto& pad)
          {
              return binaryPairs (1, { "bank0name", pad + "Caf\xe9" });
          },
          Outcome::damaged },
        { "compressed pairs that never end", [&bomb] (auto&)
          {
              // The value has no zero byte to end it, so a reader that inflates until it finds one
              // would take in all 64 MiB.
              return compressed (binaryPairs (1, { "bank0name" }) + bomb);
          },
          Outcome::tooLarge,
          false },
        { "a file over the bounds", [] (auto&)
          {
              // The header comes on top of maxSettingsBytes spaces, so the size is past the bound
              // by the length of the header.
              return header + std::string (maxSettingsBytes, ' ');
          },
          Outcome::tooLarge,
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (int padding = 0; padding < (c.padded ? 32 : 1); ++padding)
        {
            SCOPED_TRACE (padding);
            const auto content = parseExactly (c.bytes (std::string ((size_t) padding, 'x')));
            EXPECT_EQ (content.outcome, c.outcome);
            // Refused bytes give nothing, not even the pairs that came before the damage.
            EXPECT_TRUE (content.values.empty());
        }
    }
}

TEST (SettingsFile, ReadsWhatEveryFormHolds)
{
    // Zero bytes behind a complete pair: the count of 1 is met before them, so this compressed
    // case reads as Flood where the unending value above is too large.
    const auto bomb = std::string (64 << 20, '\0');

    const struct Case
    {
        const char* what;
        std::string bytes;
        juce::String value; // of bank0name
        bool mended = false;
    } cases[] {
        { "a name that looks like XML", header + "<VALUE name=\"bank0name\" val=\"&lt;b&gt;&amp;#x\"/></PROPERTIES>", "<b>&#x" },
        { "the same, binary", binaryPairs (1, { "bank0name", "<b>&#x" }), "<b>&#x" },
        { "the same, compressed", compressed (binaryPairs (1, { "bank0name", "<b>&#x" })), "<b>&#x" },
        { "compressed pairs followed by a flood", compressed (binaryPairs (1, { "bank0name", "Flood" }) + bomb), "Flood" },
        { "a value an earlier JUCE kept as XML",
          header + "<VALUE name=\"bank0name\">\n  <b size=\"2\">Pads &amp; <i/>strings</b>\n</VALUE></PROPERTIES>",
          "<b size=\"2\">Pads &amp; <i/>strings</b>" },
        { "references to characters XML can't hold, as JUCE writes U+0001",
          header + "<VALUE name=\"bank0name\" val=\"a&#1;b&#xFFFE;\"/></PROPERTIES>",
          "a" + juce::String::charToString (1) + "b" + juce::String::charToString (0xfffe) },
        { "UTF-16", utf16 (header + "<VALUE name=\"bank0name\" val=\"\xc3\xa9t\xc3\xa9\"/></PROPERTIES>"), utf8 ("\xc3\xa9t\xc3\xa9") },
        { "stray Latin-1 bytes", header + "<VALUE name=\"bank0name\" val=\"Caf\xe9\"/></PROPERTIES>", utf8 ("Caf\xc3\xa9"), true },
        { "nested as deep as allowed", header + "<VALUE name=\"bank0name\">" + repeated ("<a>", maxSettingsDepth - 3) + repeated ("</a>", maxSettingsDepth - 3) + "</VALUE></PROPERTIES>", repeated ("<a>", maxSettingsDepth - 4) + "<a/>" + repeated ("</a>", maxSettingsDepth - 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto content = parseExactly (c.bytes);
        ASSERT_EQ (content.outcome, SettingsContent::Outcome::read);
        // In the deepest case the innermost element is empty and comes back in its self-closing
        // form, so the expected text has maxSettingsDepth - 4 opening tags around it where the
        // input has maxSettingsDepth - 3 in all.
        EXPECT_EQ (content.values.at ("bank0name"), c.value);
        EXPECT_EQ (content.mended, c.mended);
    }
}

TEST (SettingsFile, WrittenFilesReadBackHereAndInEveryEarlierVersion)
{
    // Earlier versions read the file with JUCE's PropertiesFile; this one reads what they wrote.
    const SettingsValues values {
        { "bank0name", "<b>&#x" },
        { "bank1name", utf8 ("B\xc3\xa4sse \"<&>'\t\xf0\x9f\x8e\xb9") },
        { "bank2name", "Lines\r\nand more, a bell " + juce::String::charToString (7) },
        { "bank0v3", "432.ABCDEFGHabcdefgh+." },
        { "clipboards", R"({"osc": [{"name": "Saw", "values": [1, 2]}]})" },
        { "other key", "kept" },
    };

    // A name not in use, so no file of another run is read. Nothing here creates the folder;
    // writeSettingsFile has to.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("sorvane-settings", {}, false);
    const auto file = folder.getChildFile ("Sorvane.settings");
    // PropertiesFile is a timer and a change broadcaster, which need JUCE's message manager.
    const juce::ScopedJuceInitialiser_GUI juce;

    ASSERT_TRUE (writeSettingsFile (file, values));
    EXPECT_EQ (loadSettingsFile (file).values, values);

    const auto readByJuce = [&file]
    {
        juce::PropertiesFile::Options options;
        // Negative means no timed save, so reading can't write the file.
        options.millisecondsBeforeSaving = -1;
        juce::PropertiesFile properties (file, options);
        SettingsValues read;

        for (const auto& key : properties.getAllProperties().getAllKeys())
            read[key] = properties.getValue (key);

        return read;
    };

    EXPECT_EQ (readByJuce(), values);

    for (const auto format : { juce::PropertiesFile::storeAsXML, juce::PropertiesFile::storeAsBinary, juce::PropertiesFile::storeAsCompressedBinary })
    {
        SCOPED_TRACE ((int) format);
        // PropertiesFile loads a file that exists when it is made, which in the first round would
        // bring back the bank0name left out below.
        file.deleteFile();

        {
            juce::PropertiesFile::Options options;
            options.storageFormat = format;
            juce::PropertiesFile properties (file, options);

            // JUCE's own writer reads every value as XML first, and reads past the end of "<b>&#x".
            auto expected = values;
            expected.erase ("bank0name");
            expected["xml"] = "<b size=\"2\">Pads &amp; <i/>strings</b>";

            for (const auto& [key, value] : expected)
                properties.setValue (key, value);

            // Saves now rather than when the timer fires, since the next line reads the file.
            ASSERT_TRUE (properties.save());
            EXPECT_EQ (loadSettingsFile (file).values, expected);
        }
    }

    folder.deleteRecursively();
}
