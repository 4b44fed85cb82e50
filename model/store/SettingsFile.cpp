#include "SettingsFile.h"
#include "SettingsXml.h"
#include "Utf8Bytes.h"

#include <algorithm>
#include <cstring>

namespace
{
    // JUCE's own marks at the start of its two binary forms.
    constexpr const char* binaryMagic = "PROP";
    constexpr const char* compressedMagic = "CPRP";

    bool startsWith (const void* data, size_t size, const char* magic) noexcept
    {
        return size >= 4 && std::memcmp (data, magic, 4) == 0;
    }

    /** JUCE's binary settings after its four-byte mark: a little-endian count, then that many keys and values,
        each ended by a zero byte; what follows is not read, as JUCE doesn't. JUCE's reader stops quietly where the
        bytes run out and makes strings of whatever it finds; here each string must be whole and UTF-8. Reads the
        bytes as they come, so that a compressed file needs inflating only as far as its pairs go. */
    class BinaryPairs
    {
    public:
        enum class State
        {
            needMore,
            read,
            damaged
        };

        /** Reads on in bytes, which hold what they held at the last call and maybe more. */
        State readOn (const juce::uint8* data, size_t size)
        {
            if (count < 0)
            {
                if (size < 4)
                    return State::needMore;

                count = (juce::int32) juce::ByteOrder::littleEndianInt (data);
                position = searched = 4;

                if (count < 0)
                    return State::damaged;
            }

            for (; stringsRead < count * 2; ++stringsRead)
            {
                // Where the last call found no end, the search goes on from where it stopped.
                searched = std::max (searched, position);
                const auto* end = static_cast<const juce::uint8*> (std::memchr (data + searched, 0, size - searched));

                if (end == nullptr)
                {
                    searched = size;
                    return State::needMore;
                }

                const auto* start = data + position;
                const auto length = (size_t) (end - start);

                if (! isValidUtf8 (start, length))
                    return State::damaged;

                const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (start), (int) length);

                if (stringsRead % 2 == 0)
                    key = text;
                else if (key.isNotEmpty())
                    values[key] = text;

                position += length + 1;
            }

            return State::read;
        }

        SettingsValues values;

    private:
        juce::int64 count = -1, stringsRead = 0;
        size_t position = 0, searched = 0;
        juce::String key;
    };

    SettingsContent readBinary (const void* data, size_t size)
    {
        BinaryPairs pairs;

        if (pairs.readOn (static_cast<const juce::uint8*> (data), size) != BinaryPairs::State::read)
            return {};

        return { SettingsContent::Outcome::read, std::move (pairs.values), false };
    }

    SettingsContent readCompressed (const void* data, size_t size, size_t limit)
    {
        // Inflated as far as the pairs go, so a file whose pairs are followed by a flood of other bytes is read as
        // quickly as JUCE reads it, and one whose pairs never end stops at the bound.
        juce::GZIPDecompressorInputStream inflating (new juce::MemoryInputStream (data, size, false), true);
        juce::MemoryBlock inflated;
        size_t filled = 0;
        BinaryPairs pairs;

        for (;;)
        {
            constexpr size_t step = 65536;

            if (inflated.getSize() < filled + step)
                inflated.setSize (std::min (std::max (filled + step, inflated.getSize() * 2), limit + step));

            const auto got = inflating.read (static_cast<char*> (inflated.getData()) + filled, (int) step);

            if (got <= 0)
                return {};

            filled += (size_t) got;

            if (filled > limit)
                return { SettingsContent::Outcome::tooLarge, {}, false };

            switch (pairs.readOn (static_cast<const juce::uint8*> (inflated.getData()), filled))
            {
                case BinaryPairs::State::read:
                    return { SettingsContent::Outcome::read, std::move (pairs.values), false };
                case BinaryPairs::State::damaged:
                    return {};
                case BinaryPairs::State::needMore:
                    break;
            }
        }
    }

    bool isUtf16 (const juce::uint8* data, size_t size) noexcept
    {
        return size >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff));
    }

    SettingsContent readXml (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);
        SettingsContent content;
        juce::MemoryBlock utf8;

        // JUCE turned a text with UTF-16's byte-order mark into UTF-8 first; anything else must be UTF-8.
        if (isUtf16 (bytes, size))
        {
            const auto text = juce::String::createStringFromData (data, (int) size);
            utf8.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        else if (! isValidUtf8 (bytes, size))
        {
            utf8 = withStrayBytesAsLatin1 (bytes, size);
            content.mended = true;
        }

        const auto read = utf8.isEmpty() ? readSettingsXml (data, size, content.values)
                                         : readSettingsXml (utf8.getData(), utf8.getSize(), content.values);
        content.outcome = read == XmlReader::Outcome::read ? SettingsContent::Outcome::read
                                                           : SettingsContent::Outcome::damaged;
        return content;
    }

    enum class ByteRead
    {
        read,
        failed,
        tooLarge
    };

    ByteRead readAtMost (const juce::File& file, size_t limit, juce::MemoryBlock& bytes)
    {
        juce::FileInputStream in (file);

        if (in.failedToOpen())
            return ByteRead::failed;

        juce::MemoryOutputStream out (bytes, false);
        juce::HeapBlock<char> buffer (65536);

        for (;;)
        {
            const auto got = in.read (buffer, 65536);

            if (got < 0 || in.getStatus().failed())
                return ByteRead::failed;

            if (got == 0)
                return ByteRead::read;

            if (out.getDataSize() + (size_t) got > limit)
                return ByteRead::tooLarge;

            out.write (buffer, (size_t) got);
        }
    }

    juce::File unusedSibling (const juce::File& file, const char* suffix)
    {
        return file.getSiblingFile (file.getFileNameWithoutExtension() + suffix + file.getFileExtension())
            .getNonexistentSibling();
    }
} // namespace

juce::File defaultSettingsFile()
{
#if JUCE_MAC
    const auto folder = juce::File ("~/Library/Application Support");
#else
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
    return folder.getChildFile ("Tavrin").getChildFile ("Sorvane.settings");
}

SettingsContent parseSettings (const void* data, size_t size, size_t limit)
{
    if (size > limit)
        return { SettingsContent::Outcome::tooLarge, {}, false };

    const auto* bytes = static_cast<const char*> (data);
    SettingsContent content;

    if (startsWith (data, size, binaryMagic))
        content = readBinary (bytes + 4, size - 4);
    else if (startsWith (data, size, compressedMagic))
        content = readCompressed (bytes + 4, size - 4, limit);
    else
        content = readXml (data, size);

    // What a reader took before it found the fault is no part of the file's values.
    if (content.outcome != SettingsContent::Outcome::read)
        content = { content.outcome, {}, false };

    return content;
}

juce::MemoryBlock settingsFileBytes (const SettingsValues& values)
{
    return settingsXmlBytes (values);
}

SettingsFileContent loadSettingsFile (const juce::File& file)
{
    using Outcome = SettingsFileContent::Outcome;

    if (! file.exists())
        return {};

    juce::MemoryBlock bytes;

    if (file.isDirectory())
        return { Outcome::unreadable, {}, false };

    switch (readAtMost (file, maxSettingsBytes, bytes))
    {
        case ByteRead::failed:
            return { Outcome::unreadable, {}, false };
        case ByteRead::tooLarge:
            return { Outcome::tooLarge, {}, false };
        case ByteRead::read:
            break;
    }

    auto content = parseSettings (bytes.getData(), bytes.getSize());

    switch (content.outcome)
    {
        case SettingsContent::Outcome::read:
            return { Outcome::read, std::move (content.values), content.mended };
        case SettingsContent::Outcome::tooLarge:
            return { Outcome::tooLarge, {}, false };
        case SettingsContent::Outcome::damaged:
            break;
    }

    return { Outcome::damaged, {}, false };
}

bool writeSettingsFile (const juce::File& file, const SettingsValues& values)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto bytes = settingsFileBytes (values);
    juce::TemporaryFile temporary (file);

    return temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize())
           && temporary.overwriteTargetFileWithTemporary();
}

juce::File setSettingsFileAside (const juce::File& file)
{
    const auto keptAs = unusedSibling (file, "-unreadable");
    return file.moveFileTo (keptAs) ? keptAs : juce::File();
}

juce::File keepOriginalSettingsFile (const juce::File& file)
{
    const auto keptAs = unusedSibling (file, "-original");
    return file.copyFileTo (keptAs) ? keptAs : juce::File();
}

SettingsFileStamp SettingsFileStamp::of (const juce::File& file)
{
    SettingsFileStamp stamp;
    stamp.exists = file.existsAsFile();

    if (stamp.exists)
    {
        stamp.size = file.getSize();
        stamp.modified = file.getLastModificationTime().toMilliseconds();
        stamp.identity = file.getFileIdentifier();
    }

    return stamp;
}

bool SettingsFileStamp::operator== (const SettingsFileStamp& other) const noexcept
{
    return exists == other.exists && size == other.size && modified == other.modified && identity == other.identity;
}

bool blockFromBase64 (const juce::String& text, juce::MemoryBlock& result)
{
    const int dot = text.indexOfChar ('.');

    if (dot <= 0)
        return false;

    const auto digits = text.substring (0, dot);

    if (! digits.containsOnly ("0123456789"))
        return false;

    // JUCE's reader sizes the block from the count before it looks at the characters, so a damaged count
    // ("-1", "2000000000") would throw or take gigabytes while the host loads the plug-in. Each character
    // carries 6 bits, which bounds what an honest count can be.
    const auto encoded = text.substring (dot + 1);
    const auto capacity = (juce::int64) encoded.length() * 6 / 8;
    juce::int64 count = 0;

    for (auto p = digits.getCharPointer(); ! p.isEmpty() && count <= capacity;)
        count = count * 10 + (juce::int64) (p.getAndAdvance() - '0');

    juce::MemoryBlock decoded;

    if (! decoded.fromBase64Encoding (juce::String (juce::jmin (count, capacity)) + "." + encoded))
        return false;

    result = std::move (decoded);
    return true;
}
