#include "FileNameStem.h"

namespace
{
    bool isDeviceName (const juce::String& stem)
    {
        // Windows opens the device for these whatever follows the first dot, so "CON.MM2-BANK.syx" is no file.
        static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL" };
        const auto upper = stem.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

        if (devices.contains (upper))
            return true;

        // Windows takes the superscript digits one to three (U+00B9, U+00B2, U+00B3) for port numbers too.
        const auto digit = upper.getLastCharacter();
        const auto isPortNumber = (digit >= '0' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;

        return upper.length() == 4 && (upper.startsWith ("COM") || upper.startsWith ("LPT")) && isPortNumber;
    }
} // namespace

juce::String fileNameStem (const juce::String& name, const juce::String& fallback)
{
    juce::String kept;

    for (auto text = name.getCharPointer(); ! text.isEmpty();)
    {
        const auto c = text.getAndAdvance();

        if (c >= 0x20 && c != 0x7f && juce::String ("<>:\"/\\|?*").indexOfChar (c) < 0)
            kept += juce::String::charToString (c);
    }

    // Dots and spaces at the end, which Windows drops from a file name, never end one here: the extension
    // follows the stem. Anything else a name holds ("#", "@", ",", "~", leading spaces) is a legal file name.
    const auto stem = kept.trimCharactersAtStart (".").substring (0, 100);
    return stem.isEmpty() || isDeviceName (stem) ? fallback : stem;
}

juce::File proposedFile (const juce::File& folder, const juce::String& name, const juce::String& fallback, const juce::String& suffix)
{
    // Not folder.getChildFile: that reads a name starting with "~" as a path from a home folder.
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + fileNameStem (name, fallback) + suffix);
}
