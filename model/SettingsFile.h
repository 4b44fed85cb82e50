#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** Where every instance of the process keeps its banks and clipboards: Sorvane.settings in a "Tavrin" folder
    of the user's application-data folder (~/.config/Tavrin on Linux, rather than JUCE's ~/Tavrin). */
juce::File defaultSettingsFile();

/** The settings file at the given place, read now if it exists. It is stored as XML and, like every JUCE
    XML save, written to a temporary file beside it that then replaces it, so an interrupted save leaves the
    previous file whole. A file that is not valid UTF-8 is first rewritten with each stray byte taken as the
    Latin-1 character it would be in an 8-bit editor. */
std::unique_ptr<juce::PropertiesFile> openSettingsFile (const juce::File& file);

/** Decodes the text of juce::MemoryBlock::toBase64Encoding ("byte count.characters"). False, leaving the
    result untouched, when there is no full stop or the count is not plain decimal digits. A count larger
    than the characters can hold is taken as a cut-off text: only the bytes the characters hold are read. */
bool blockFromBase64 (const juce::String& text, juce::MemoryBlock& result);
