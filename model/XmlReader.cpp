/*
 * Drives expat over a block of memory and passes elements and text on to the caller's listener,
 * with their depth. A Reading on the stack of read is the state the callbacks share, reached
 * through expat's user data pointer. A callback that must end the parse records its reason there,
 * and read returns that reason once XML_Parse fails.
 */
#include "XmlReader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace
{
    struct Reading
    {
        XML_Parser parser;
        XmlReader::Listener& listener;
        const int maxDepth;
        int depth = 0;
        XmlReader::Outcome stoppedFor = XmlReader::Outcome::read;

        void stop (XmlReader::Outcome why)
        {
            // The first reason is kept, even if another callback asks to stop later.
            if (stoppedFor == XmlReader::Outcome::read)
                stoppedFor = why;

            // XML_FALSE makes the stop final rather than a pause that could be resumed, so
            // XML_Parse reports an error.
            XML_StopParser (parser, XML_FALSE);
        }
    };

    Reading& readingOf (void* userData)
    {
        return *static_cast<Reading*> (userData);
    }

    void XMLCALL elementStarted (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& r = readingOf (userData);

        // With maxDepth 2, an element at the third level stops the parse and the listener isn't
        // told that it began.
        if (++r.depth > r.maxDepth)
            r.stop (XmlReader::Outcome::tooDeep);
        else
            r.listener.elementStarted (r.depth, name, attributes);
    }

    void XMLCALL elementEnded (void* userData, const XML_Char*)
    {
        auto& r = readingOf (userData);
        // The decrement comes after the call's argument is taken, so an element ends with the same
        // depth it started with.
        r.listener.elementEnded (r.depth--);
    }

    void XMLCALL textRead (void* userData, const XML_Char* text, int length)
    {
        auto& r = readingOf (userData);
        r.listener.textRead (r.depth, text, length);
    }

    void XMLCALL doctypeStarted (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        readingOf (userData).stop (XmlReader::Outcome::malformed);
    }

    struct ParserDeleter
    {
        void operator() (XML_ParserStruct* p) const { XML_ParserFree (p); }
    };
} // namespace

void XmlReader::Listener::elementEnded (int) {}
void XmlReader::Listener::textRead (int, const char*, int) {}

XmlReader::Outcome XmlReader::read (const void* data, size_t size, int maxDepth, Listener& listener)
{
    // An encoding named here overrides the one the declaration names.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));

    if (parser == nullptr)
        return Outcome::malformed;

    Reading reading { parser.get(), listener, maxDepth };
    XML_SetUserData (parser.get(), &reading);
    XML_SetElementHandler (parser.get(), elementStarted, elementEnded);
    XML_SetCharacterDataHandler (parser.get(), textRead);
    XML_SetStartDoctypeDeclHandler (parser.get(), doctypeStarted);

    // expat takes its input's length as an int.
    const auto* bytes = static_cast<const char*> (data);
    auto left = size;

    // The body runs once even for empty input, so expat gets its final call and reports the
    // missing root element as an error.
    do
    {
        const auto piece = std::min (left, (size_t) INT_MAX);
        left -= piece;

        if (XML_Parse (parser.get(), bytes, (int) piece, left == 0 ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
        {
            // XML_Parse fails in the same way for a stop and for bad XML, so a recorded reason has
            // to be looked at first.
            if (reading.stoppedFor != Outcome::read)
                return reading.stoppedFor;

            return Outcome::malformed;
        }

        bytes += piece;
    } while (left > 0);

    return Outcome::read;
}
