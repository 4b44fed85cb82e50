#include "JsonReader.h"

#include <optional>
#include <string>

namespace
{
    using Json = nlohmann::json;

    // nlohmann's own tree builder, stopped at the first array or object deeper than allowed. Its callbacks aren't
    // virtual: sax_parse takes the handler's own type, so these hide the builder's. Made with allow_exceptions
    // off, the builder answers a fault in the text with false rather than a throw.
    class BoundedTreeBuilder final : public nlohmann::detail::json_sax_dom_parser<Json>
    {
    public:
        BoundedTreeBuilder (Json& tree, int maxDepthToAllow)
            : json_sax_dom_parser (tree, false), maxDepth (maxDepthToAllow)
        {
        }

        bool start_object (std::size_t size)
        {
            return ++depth <= maxDepth && json_sax_dom_parser::start_object (size);
        }

        bool start_array (std::size_t size)
        {
            return ++depth <= maxDepth && json_sax_dom_parser::start_array (size);
        }

        bool end_object()
        {
            --depth;
            return json_sax_dom_parser::end_object();
        }

        bool end_array()
        {
            --depth;
            return json_sax_dom_parser::end_array();
        }

    private:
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
} // namespace

nlohmann::json JsonReader::read (const char* text, size_t size, size_t maxBytes, int maxDepth)
{
    if (size > maxBytes)
        return Json (Json::value_t::discarded);

    const auto mended = withJuceEscapesInJsonTerms (text, size);
    const auto* begin = mended ? mended->data() : text;
    const auto* end = mended ? mended->data() + mended->size() : text + size;
    Json root;
    BoundedTreeBuilder builder (root, maxDepth);

    if (! Json::sax_parse (begin, end, &builder))
        return Json (Json::value_t::discarded);

    return root;
}
