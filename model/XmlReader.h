#pragma once

#include <cstddef>

/**
    Reads XML that anyone may have written (a settings file, a host's saved state) with expat, which reads no byte
    past its input and keeps no stack of its own per nesting level. JUCE's XmlDocument does both, so bytes from
    outside never reach it.

    The bytes are read as UTF-8, as JUCE reads them, whatever encoding the XML declaration names.

    The reading stops at the first fault: bytes that aren't well-formed XML, a nesting deeper than the caller
    allows, or a document type declaration (what JUCE writes has none, and its entities are how a few bytes
    expand into gigabytes). What the listener heard until then may be part of a document: a caller uses it only
    when the outcome is read.
*/
namespace XmlReader
{
    /** What the reader tells as it reads. Names, attribute values and text are UTF-8 with every reference
        resolved, and valid: expat checks the encoding of what it reads. */
    struct Listener
    {
        virtual ~Listener() = default;

        /** An element begins; the root is at depth 1. attributes holds name, value, name, value ... and ends
            with nullptr. */
        virtual void elementStarted (int depth, const char* name, const char** attributes) = 0;

        virtual void elementEnded (int depth);

        /** Character data inside the element at depth; it may come in several pieces. */
        virtual void textRead (int depth, const char* text, int length);
    };

    enum class Outcome
    {
        read,
        malformed,
        tooDeep
    };

    Outcome read (const void* data, size_t size, int maxDepth, Listener& listener);
} // namespace XmlReader
