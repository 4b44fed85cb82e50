#include "SettingsFile.h"
#include "SettingsXml.h"
#include "StoreFiles.h"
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

                if (count < 0 || (size_t) count > maxSettingsKeys)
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

                if (! isValidUtf8 (start, length) || (stringsRead % 2 == 0 && length > maxSettingsKeyBytes))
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
            // JUCE reads the text as 16-bit words where it lies, which must then start at an even address.
            const juce::MemoryBlock aligned (data, size);
            const auto text = juce::String::createStringFromData (aligned.getData(), (int) size);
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

SettingsFileContent settingsFileContent (const void* data, size_t size)
{
    using Outcome = SettingsFileContent::Outcome;
    auto content = parseSettings (data, size);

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

SettingsFileContent loadSettingsFile (const juce::File& file)
{
    using Outcome = SettingsFileContent::Outcome;
    juce::MemoryBlock bytes;

    switch (StoreFiles::read (file, maxSettingsBytes, bytes))
    {
        case StoreFiles::ReadResult::absent:
            return {};
        case StoreFiles::ReadResult::failed:
            return { Outcome::unreadable, {}, false };
        case StoreFiles::ReadResult::tooLarge:
            return { Outcome::tooLarge, {}, false };
        case StoreFiles::ReadResult::read:
            break;
    }

    return settingsFileContent (bytes.getData(), bytes.getSize());
}

bool writeSettingsFile (const juce::File& file, const SettingsValues& values)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto bytes = settingsFileBytes (values);
    return StoreFiles::replace (file, bytes.getData(), bytes.getSize()).wasWritten();
}

juce::File unusedSettingsSibling (const juce::File& file, const char* suffix)
{
    return file.getSiblingFile (file.getFileNameWithoutExtension() + suffix + file.getFileExtension()).getNonexistentSibling();
}

juce::File setSettingsFileAside (const juce::File& file)
{
    const auto keptAs = unusedSettingsSibling (file, "-unreadable");
    return file.moveFileTo (keptAs) ? keptAs : juce::File();
}

juce::File keepOriginalSettingsFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // Another process may be keeping an original at the same moment: a name that was taken meanwhile is passed by.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto keptAs = unusedSettingsSibling (file, "-original");
        const auto result = StoreFiles::create (keptAs, bytes.getData(), bytes.getSize());

        if (result.wasWritten())
            return keptAs;

        if (! result.targetExisted)
            break;
    }

    return {};
}

juce::Array<juce::File> settingsFilesSetAside (const juce::File& file)
{
    juce::Array<juce::File> found;

    for (const auto* suffix : { "-unreadable", "-original" })
    {
        const auto pattern = file.getFileNameWithoutExtension() + suffix + "*" + file.getFileExtension();
        found.addArray (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, pattern));
    }

    return found;
}
