#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

/**
    What a block from the host's project holds, read the way getStateInformation writes it: JUCE's binary XML
    wrapper (0x21324356 and the text's length, both little-endian, then UTF-8 XML and a zero byte) around a root
    "Sorvane" with one element per part, "A" and "B".

    The bytes may be damaged or not ours, so the text goes to expat, never to JUCE's XML reader, and what can be
    read is bounded in size and depth.
*/
struct SavedState
{
    /** One element's attributes, in the order they were written, each value as its text. They are read as JUCE's
        XmlElement reads them, so a state restores as it always has. */
    struct Element
    {
        std::vector<std::pair<juce::String, juce::String>> attributes;

        bool hasAttribute (juce::StringRef name) const;
        juce::String getStringAttribute (juce::StringRef name, const juce::String& fallback = {}) const;

        /** The value as juce::String::getIntValue reads it. */
        int getIntAttribute (juce::StringRef name, int fallback = 0) const;

        /** True when the value's first character after any blanks is 1, t, T, y or Y. */
        bool getBoolAttribute (juce::StringRef name, bool fallback = false) const;

        bool operator== (const Element& other) const { return attributes == other.attributes; }

    private:
        const juce::String* find (juce::StringRef name) const;
    };

    /** The longest XML text read. Our states take a few KB (two parts of a couple of hundred short attributes): a
        MiB leaves room for every state a later version may write, while a damaged length field, or a block that
        isn't ours, can't make a host's thread read and copy megabytes. */
    static constexpr size_t maxTextSize = 1 << 20;

    Element root;
    std::array<std::optional<Element>, 2> parts; // the first element of each part, if the state has one

    /** The state in the block, or nothing when the block is not one of ours or can't be read whole. Any thread. */
    static std::optional<SavedState> read (const void* data, int size);
};
