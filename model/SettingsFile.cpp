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
