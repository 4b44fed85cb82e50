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

        return upper.length() == 4 && (upper.startsWith ("COM") || upper.startsWith ("LPT"))
               && upper.getLastCharacter() >= '1' && upper.getLastCharacter() <= '9';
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
    // follows the stem. Anything else a name holds ("#", "@", ",", leading spaces) is a legal file name.
    const auto stem = kept.substring (0, 100);
    return stem.isEmpty() || isDeviceName (stem) ? fallback : stem;
}
