#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>

/**
    Reads JSON that anyone may have written (a clipboards file, the settings file) with nlohmann's reader, which
    reads no byte past its input and keeps no stack of calls per nesting level, within bounds the caller sets: a
    text longer than maxBytes is refused unread, and the reading stops at the first value nested deeper than
    maxDepth (the outermost value is at depth 1), so a text of a million '[' builds no more than maxDepth levels.

    What JUCE's JSON writer writes is read too, though it isn't all JSON: JUCE escapes U+0007 as "\a", and a
    character of a juce::String that UTF-16 can't hold (a lone surrogate, or one beyond U+10FFFF) as escaped lone
    surrogates. "\a" reads as U+0007, and each escaped lone surrogate as U+FFFD.
*/
namespace JsonReader
{
    /** The value the text holds; a discarded value (is_discarded()) when the text is over a bound, is not JSON
        (invalid UTF-8 included), or holds a number beyond a double's range. */
    nlohmann::json read (const char* text, size_t size, size_t maxBytes, int maxDepth);

    /** The same reading, told to the handler value by value in the text's order rather than built into a tree.
        False when the read above would give a discarded value; the handler may have been told part of the text
        then. */
    bool read (const char* text, size_t size, size_t maxBytes, int maxDepth, nlohmann::json_sax<nlohmann::json>& handler);
} // namespace JsonReader
