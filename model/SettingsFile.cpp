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
        return options;
    }

    /** The length of the valid UTF-8 sequence at data, or 0 when none begins there. */
    int validSequenceLength (const juce::uint8* data, size_t available) noexcept
    {
        const auto lead = data[0];
        const int length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                         : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;

        if (length == 0 || (size_t) length > available || (lead == 0xf4 && data[1] >= 0x90))
            return 0;

        for (int i = 1; i < length; ++i)
            if ((data[i] & 0xc0) != 0x80)
                return 0;

        return length;
    }

    // JUCE 7's XML reader steps over the bytes a UTF-8 lead byte announces without looking at them, so a file that
    // isn't valid UTF-8 can take it past the end of its buffer while the host loads the plug-in. Such a file (one
    // saved by an 8-bit editor, or damaged) is mended before it is read: each byte that begins no valid sequence
    // is taken as the Latin-1 character it would be in that editor. UTF-16 files reach the reader converted.
    void mendStrayBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes) || bytes.getSize() < 2)
            return;

        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        const auto size = bytes.getSize();

        if ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff))
            return;

        if (juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) size))
            return;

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

        file.replaceWithData (mended.getData(), mended.getDataSize());
    }
}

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
    mendStrayBytes (file);
    return std::make_unique<juce::PropertiesFile> (file, settingsOptions());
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
