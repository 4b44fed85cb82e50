#include "JsonReader.h"

#include <optional>
#include <string>

namespace
{
    using Json = nlohmann::json;

    // Stops the reading at the first array or object deeper than allowed, for any handler of nlohmann's: its own
    // tree builder, whose callbacks aren't virtual (sax_parse takes the handler's own type), or one of json_sax.
    template <typename Handler>
    class DepthBounded final
    {
    public:
        DepthBounded (Handler& handlerToUse, int maxDepthToAllow)
            : handler (handlerToUse), maxDepth (maxDepthToAllow)
        {
        }

        bool null() { return handler.null(); }
        bool boolean (bool value) { return handler.boolean (value); }
        bool number_integer (Json::number_integer_t value) { return handler.number_integer (value); }
        bool number_unsigned (Json::number_unsigned_t value) { return handler.number_unsigned (value); }
        bool number_float (Json::number_float_t value, const Json::string_t& text) { return handler.number_float (value, text); }
        bool string (Json::string_t& value) { return handler.string (value); }
        bool binary (Json::binary_t& value) { return handler.binary (value); }
        bool key (Json::string_t& value) { return handler.key (value); }

        bool start_object (std::size_t size) { return ++depth <= maxDepth && handler.start_object (size); }
        bool start_array (std::size_t size) { return ++depth <= maxDepth && handler.start_array (size); }

        bool end_object()
        {
            --depth;
            return handler.end_object();
        }

        bool end_array()
        {
            --depth;
            return handler.end_array();
        }

        bool parse_error (std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& error)
        {
            return handler.parse_error (position, lastToken, error);
        }

    private:
        Handler& handler;
        const int maxDepth;
        int depth = 0;
    };

    int hexDigitValue (char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';

        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    bool isSurrogate (int unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
    bool isHighSurrogate (int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    bool isLowSurrogate (int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

    // The code unit of the escape "\uXXXX" at text[at], or -1 when no such escape stands there.
    int escapedUnit (const char* text, size_t size, size_t at)
    {
        if (at + 6 > size || text[at] != '\\' || text[at + 1] != 'u')
            return -1;

        int unit = 0;

        for (size_t i = at + 2; i < at + 6; ++i)
        {
            const auto digit = hexDigitValue (text[i]);

            if (digit < 0)
                return -1;

            unit = unit * 16 + digit;
        }

        return unit;
    }

    // The text with JUCE's escapes that JSON lacks put in JSON's terms, or nothing when it has none (the common
    // case, read in place). Only escapes inside strings change; whatever else is wrong with the text stays for
    // the reader to refuse.
    std::optional<std::string> withJuceEscapesInJsonTerms (const char* text, size_t size)
    {
        std::optional<std::string> mended;
        size_t copied = 0;
        bool inString = false;

        const auto replace = [&] (size_t at, size_t length, const char* with)
        {
            if (! mended)
                mended.emplace();

            mended->append (text + copied, at - copied).append (with);
            copied = at + length;
        };

        for (size_t i = 0; i < size; ++i)
        {
            if (text[i] == '"')
                inString = ! inString;

            if (! inString || text[i] != '\\')
                continue;

            const auto unit = escapedUnit (text, size, i);

            if (i + 1 < size && text[i + 1] == 'a')
            {
                replace (i, 2, "\\u0007");
            }
            else if (isHighSurrogate (unit) && isLowSurrogate (escapedUnit (text, size, i + 6)))
            {
                i += 10; // a pair stays as it is: on to the last digit of its second half
            }
            else if (isSurrogate (unit))
            {
                replace (i, 6, "\\ufffd");
                i += 4; // on to the last digit
            }

            ++i; // past the escaped character, which may be a quote that doesn't end the string
        }

        if (mended)
            mended->append (text + copied, size - copied);

        return mended;
    }

    template <typename Handler>
    bool readWithin (const char* text, size_t size, size_t maxBytes, int maxDepth, Handler& handler)
    {
        if (size > maxBytes)
            return false;

        const auto mended = withJuceEscapesInJsonTerms (text, size);
        const auto* begin = mended ? mended->data() : text;
        const auto* end = mended ? mended->data() + mended->size() : text + size;
        DepthBounded<Handler> bounded (handler, maxDepth);
        return Json::sax_parse (begin, end, &bounded);
    }
} // namespace

nlohmann::json JsonReader::read (const char* text, size_t size, size_t maxBytes, int maxDepth)
{
    // Made with allow_exceptions off, nlohmann's tree builder answers a fault in the text with false rather than a
    // throw.
    Json root;
    nlohmann::detail::json_sax_dom_parser<Json> builder (root, false);

    if (! readWithin (text, size, maxBytes, maxDepth, builder))
        return Json (Json::value_t::discarded);

    return root;
}

bool JsonReader::read (const char* text, size_t size, size_t maxBytes, int maxDepth, nlohmann::json_sax<nlohmann::json>& handler)
{
    return readWithin (text, size, maxBytes, maxDepth, handler);
}
