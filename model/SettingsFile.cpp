#include "SettingsFile.h"

namespace
{
    juce::PropertiesFile::Options settingsOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Sorvane";
        options.filenameSuffix = ".settings";
        options.folderName = "Tavrin";
        options.osxLibrarySubFolder = "Application Support";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // JUCE's own delayed save would write this process's whole copy over what another process saved
        // meanwhile; the Library writes through its merge, at once.
        options.millisecondsBeforeSaving = -1;
        return options;
    }

    /** The length of the valid UTF-8 sequence at data, or 0 when none begins there: overlong forms, surrogates
        and code points past U+10FFFF are not UTF-8 either. */
    int validSequenceLength (const juce::uint8* data, size_t available) noexcept
    {
        const auto lead = data[0];
        const int length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2
                                         : lead >= 0xe0 && lead < 0xf0   ? 3
                                         : lead >= 0xf0 && lead < 0xf5   ? 4
                                                                         : 0;

        if (length == 0 || (size_t) length > available)
            return 0;

        for (int i = 1; i < length; ++i)
            if ((data[i] & 0xc0) != 0x80)
                return 0;

        // Sequences of three or four bytes (so data[1] is there): the second byte rules out overlong forms,
        // surrogates and code points past U+10FFFF.
        if ((lead == 0xe0 && data[1] < 0xa0) || (lead == 0xed && data[1] >= 0xa0)
            || (lead == 0xf0 && data[1] < 0x90) || (lead == 0xf4 && data[1] >= 0x90))
            return 0;

        return length;
    }

    bool isUtf8 (const juce::uint8* data, size_t size) noexcept
    {
        for (size_t i = 0; i < size;)
        {
            const auto length = validSequenceLength (data + i, size - i);

            if (length == 0)
                return false;

            i += (size_t) length;
        }

        return true;
    }

    /** The text with each byte that begins no valid sequence taken as the Latin-1 character it would be in an
        8-bit editor. */
    juce::MemoryBlock withStrayBytesAsLatin1 (const juce::uint8* data, size_t size)
    {
        juce::MemoryOutputStream mended (size + size / 2);

        for (size_t i = 0; i < size;)
        {
            if (const auto length = validSequenceLength (data + i, size - i); length > 0)
            {
                mended.write (data + i, (size_t) length);
                i += (size_t) length;
            }
            else
            {
                mended.writeByte ((char) (0xc0 | (data[i] >> 6)));
                mended.writeByte ((char) (0x80 | (data[i] & 0x3f)));
                ++i;
            }
        }

        return mended.getMemoryBlock();
    }

    /** JUCE's binary settings after its four-byte magic: a little-endian count, then that many keys and values,
        each ended by a zero byte. JUCE's reader stops quietly where the bytes run out and makes strings of
        whatever it finds, so the whole layout and every string is checked here first. */
    bool isWholeBinarySettings (const juce::uint8* data, size_t size) noexcept
    {
        if (size < 4)
            return false;

        const auto count = (juce::int64) (juce::int32) juce::ByteOrder::littleEndianInt (data);

        if (count < 0)
            return false;

        size_t position = 4;

        for (juce::int64 i = 0; i < count * 2; ++i)
        {
            const auto* start = data + position;
            const auto* end = static_cast<const juce::uint8*> (std::memchr (start, 0, size - position));

            if (end == nullptr || ! isUtf8 (start, (size_t) (end - start)))
                return false;

            position += (size_t) (end - start) + 1;
        }

        return true;
    }

    bool startsWith (const juce::MemoryBlock& bytes, const char* magic) noexcept
    {
        return bytes.getSize() >= 4 && std::memcmp (bytes.getData(), magic, 4) == 0;
    }

    bool isUtf16 (const juce::MemoryBlock& bytes) noexcept
    {
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        return bytes.getSize() >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff));
    }

    /** Whether JUCE's reader can take the file's bytes whole; an XML text whose stray bytes need mending comes
        back mended in place. JUCE converts UTF-16 text itself before its XML reader sees it. */
    bool isReadableSettings (juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());

        if (startsWith (bytes, "PROP"))
            return isWholeBinarySettings (data + 4, bytes.getSize() - 4);

        if (startsWith (bytes, "CPRP"))
        {
            juce::GZIPDecompressorInputStream unzipped (new juce::MemoryInputStream (data + 4, bytes.getSize() - 4, false), true);
            juce::MemoryBlock inflated;
            unzipped.readIntoMemoryBlock (inflated);
            return isWholeBinarySettings (static_cast<const juce::uint8*> (inflated.getData()), inflated.getSize());
        }

        if (! isUtf16 (bytes) && ! isUtf8 (data, bytes.getSize()))
            bytes = withStrayBytesAsLatin1 (data, bytes.getSize());

        return juce::parseXMLIfTagMatches (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()),
                                           "PROPERTIES")
               != nullptr;
    }
} // namespace

juce::File defaultSettingsFile()
{
#if JUCE_MAC
    return settingsOptions().getDefaultFile();
#else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Tavrin")
        .getChildFile ("Sorvane.settings");
#endif
}

std::unique_ptr<juce::PropertiesFile> openSettingsFile (const juce::File& file)
{
    return std::make_unique<juce::PropertiesFile> (file, settingsOptions());
}

SettingsFileCheck checkSettingsFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};

    const auto original = bytes;

    if (isReadableSettings (bytes))
    {
        // JUCE 7's XML reader steps over the bytes a UTF-8 lead byte announces without looking at them, so a
        // stray byte can take it past the end of its buffer while the host loads the plug-in.
        if (bytes != original)
            file.replaceWithData (bytes.getData(), bytes.getSize());

        return {};
    }

    const auto keptAs = file.getSiblingFile (file.getFileNameWithoutExtension() + "-unreadable" + file.getFileExtension())
                            .getNonexistentSibling();
    return { false, file.moveFileTo (keptAs) ? keptAs : juce::File() };
}

juce::String SettingsFileCheck::statusText() const
{
    if (readable)
        return {};

    return keptAs != juce::File() ? "Unreadable settings file set aside as " + keptAs.getFileName()
                                  : juce::String ("Unreadable settings file left as it is: nothing is saved");
}

juce::String settingsLockName (const juce::File& file)
{
    return "Tavrin-Sorvane-settings-" + juce::String::toHexString (file.getFullPathName().hashCode64());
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
