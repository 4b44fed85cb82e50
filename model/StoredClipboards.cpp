#include "StoredClipboards.h"
#include "JsonReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <variant>

// The stored text's values as read, in a tree of their own: nlohmann's forgets how a number was written.
namespace storedClipboardsJson
{
    struct Member;

    // Small, as a long text holds a great many: 4 MiB of empty arrays are 1.4 million values.
    struct Value
    {
        struct Literal
        {
            std::string written; // a number, true, false or null as the text wrote it ("-2.5E3")
        };

        using String = std::string; // UTF-8
        using Elements = std::vector<Value>;
        using Members = std::vector<Member>; // in code point order of their names, each name once

        std::variant<Literal, String, Elements, Members> content;

        const Elements* elements() const { return std::get_if<Elements> (&content); }
        Elements* elements() { return std::get_if<Elements> (&content); }
        const Members* members() const { return std::get_if<Members> (&content); }
        Members* members() { return std::get_if<Members> (&content); }
    };

    struct Member
    {
        std::string name;
        Value value;
    };
} // namespace storedClipboardsJson

namespace
{
    using Json = nlohmann::json;
    using storedClipboardsJson::Member;
    using storedClipboardsJson::Value;

    // JUCE's reader refuses a whole text over a "\u0000" in a string, where a juce::String would end.
    std::string withoutNulCharacters (const std::string& utf8)
    {
        if (utf8.find ('\0') == std::string::npos)
            return utf8;

        std::string replaced;

        for (auto c : utf8)
            replaced += c == '\0' ? std::string ("\xef\xbf\xbd") : std::string (1, c);

        return replaced;
    }

    // Of a name given twice the last counts, as nlohmann's tree and JUCE's reader keep it; an empty name JUCE's
    // reader refuses, with the whole text.
    void settleMembers (Value::Members& members)
    {
        std::stable_sort (members.begin(), members.end(), [] (const Member& a, const Member& b)
                          {
                              return a.name < b.name;
                          });
        std::vector<Member> settled;

        for (size_t i = 0; i < members.size(); ++i)
            if (! members[i].name.empty() && (i + 1 == members.size() || members[i + 1].name != members[i].name))
                settled.push_back (std::move (members[i]));

        members = std::move (settled);
    }

    // The tree, built one value at a time as nlohmann reads them.
    class KeptValueBuilder final : public nlohmann::json_sax<Json>
    {
    public:
        Value root;

        bool null() override { return place (Value::Literal { "null" }); }
        bool boolean (bool value) override { return place (Value::Literal { value ? "true" : "false" }); }
        bool number_integer (number_integer_t value) override { return place (Value::Literal { std::to_string (value) }); }
        bool number_unsigned (number_unsigned_t value) override { return place (Value::Literal { std::to_string (value) }); }
        bool number_float (number_float_t, const string_t& written) override { return place (Value::Literal { written }); }
        bool string (string_t& value) override { return place (withoutNulCharacters (value)); }
        bool binary (binary_t&) override { return false; } // JSON text holds none

        bool key (string_t& name) override
        {
            nextName = withoutNulCharacters (name);
            return true;
        }

        bool start_object (std::size_t) override { return open (Value::Members()); }
        bool start_array (std::size_t) override { return open (Value::Elements()); }

        bool end_object() override
        {
            settleMembers (*opened.back()->members());
            opened.pop_back();
            return true;
        }

        bool end_array() override
        {
            opened.pop_back();
            return true;
        }

        bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    private:
        // The arrays and objects being read, the innermost last. A parent gets no other value while its child is
        // open, so the pointers stay valid.
        std::vector<Value*> opened;
        std::string nextName;

        template <typename Content>
        Value& add (Content&& content)
        {
            if (opened.empty())
                return root = { std::forward<Content> (content) };

            auto& parent = *opened.back();

            if (auto* elements = parent.elements())
            {
                elements->push_back ({ std::forward<Content> (content) });
                return elements->back();
            }

            auto& members = *parent.members();
            members.push_back ({ std::move (nextName), { std::forward<Content> (content) } });
            return members.back().value;
        }

        template <typename Content>
        bool place (Content&& content)
        {
            add (std::forward<Content> (content));
            return true;
        }

        template <typename Content>
        bool open (Content&& container)
        {
            opened.push_back (&add (std::forward<Content> (container)));
            return true;
        }
    };

    // The members of a text's root object; none when the reader refuses the text or it holds something else.
    std::shared_ptr<const Value::Members> readRootObject (const juce::String& text)
    {
        // The bytes as applyClipboardsJson reads them.
        const auto* bytes = text.toRawUTF8();
        KeptValueBuilder builder;

        if (! JsonReader::read (bytes, std::strlen (bytes), maxClipboardsJsonBytes, maxClipboardsJsonDepth, builder)
            || builder.root.members() == nullptr)
            return nullptr;

        return std::make_shared<const Value::Members> (std::move (*builder.root.members()));
    }

    void appendCodeUnit (std::string& out, juce::juce_wchar unit)
    {
        out += "\\u";

        for (int shift = 12; shift >= 0; shift -= 4)
            out += "0123456789abcdef"[(unit >> shift) & 0xf];
    }

    // As JUCE's JSON::toString escapes, but U+0007 as JSON has it rather than "\a". Every string here holds only
    // characters UTF-16 can hold.
    void appendEscaped (std::string& out, juce::juce_wchar c)
    {
        switch (c)
        {
            case '"':
                out += "\\\"";
                return;
            case '\\':
                out += "\\\\";
                return;
            case '\b':
                out += "\\b";
                return;
            case '\f':
                out += "\\f";
                return;
            case '\t':
                out += "\\t";
                return;
            case '\r':
                out += "\\r";
                return;
            case '\n':
                out += "\\n";
                return;
            default:
                break;
        }

        if (c >= 32 && c < 127)
        {
            out += (char) c;
        }
        else if (c > 0xffff)
        {
            appendCodeUnit (out, 0xd800 + ((c - 0x10000) >> 10));
            appendCodeUnit (out, 0xdc00 + ((c - 0x10000) & 0x3ff));
        }
        else
        {
            appendCodeUnit (out, c);
        }
    }

    void appendString (std::string& out, const std::string& utf8)
    {
        out += '"';
        const auto* end = utf8.data() + utf8.size();

        for (juce::CharPointer_UTF8 character (utf8.data()); character.getAddress() < end;)
            appendEscaped (out, character.getAndAdvance());

        out += '"';
    }

    void appendValue (std::string& out, const Value& value);

    void appendMember (std::string& out, const Member& member)
    {
        appendString (out, member.name);
        out += ": ";
        appendValue (out, member.value);
    }

    // JUCE's single-line spacing: one space after each colon and each comma.
    void appendValue (std::string& out, const Value& value)
    {
        if (const auto* literal = std::get_if<Value::Literal> (&value.content))
        {
            out += literal->written;
        }
        else if (const auto* string = std::get_if<Value::String> (&value.content))
        {
            appendString (out, *string);
        }
        else if (const auto* elements = value.elements())
        {
            out += '[';

            for (size_t i = 0; i < elements->size(); ++i)
            {
                out += i > 0 ? ", " : "";
                appendValue (out, (*elements)[i]);
            }

            out += ']';
        }
        else
        {
            const auto& members = *value.members();
            out += '{';

            for (size_t i = 0; i < members.size(); ++i)
            {
                out += i > 0 ? ", " : "";
                appendMember (out, members[i]);
            }

            out += '}';
        }
    }

    // A slot as clipboardsJsonText writes it, then the other members of the object it was read from.
    void appendSlot (std::string& out, const ClipSlot& slot, const Value* read)
    {
        out += "{\"name\": ";
        appendString (out, slot.name.toStdString());
        out += ", \"values\": ";

        if (slot.values.empty())
        {
            out += "null";
        }
        else
        {
            out += '[';

            for (size_t i = 0; i < slot.values.size(); ++i)
                out += (i > 0 ? ", " : "") + std::to_string (slot.values[i]);

            out += ']';
        }

        if (const auto* members = read != nullptr ? read->members() : nullptr)
        {
            for (const auto& member : *members)
            {
                if (member.name != "name" && member.name != "values")
                {
                    out += ", ";
                    appendMember (out, member);
                }
            }
        }

        out += '}';
    }

    void appendSection (std::string& out, const ClipboardSet& slots, const Value* read)
    {
        if (read != nullptr && read->elements() == nullptr)
        {
            appendValue (out, *read);
            return;
        }

        const auto* elements = read != nullptr ? read->elements() : nullptr;
        const auto readCount = elements != nullptr ? elements->size() : 0;
        out += '[';

        for (size_t i = 0; i < std::max (slots.size(), readCount); ++i)
        {
            out += i > 0 ? ", " : "";

            if (i < slots.size())
                appendSlot (out, slots[i], i < readCount ? &(*elements)[i] : nullptr);
            else
                appendValue (out, (*elements)[i]);
        }

        out += ']';
    }

    juce::String writtenText (const Clipboards& slots, const Value::Members& read)
    {
        // Known and other sections together, in code point order.
        std::map<std::string, std::pair<const ClipboardSet*, const Value*>> sections;

        for (const auto& [key, set] : slots)
            sections[key.toStdString()].first = &set;

        for (const auto& member : read)
            sections[member.name].second = &member.value;

        std::string out ("{");

        for (const auto& [key, section] : sections)
        {
            out += out.size() > 1 ? ", " : "";
            appendString (out, key);
            out += ": ";

            if (section.first != nullptr)
                appendSection (out, *section.first, section.second);
            else
                appendValue (out, *section.second);
        }

        out += '}';
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }

    template <typename MemberList>
    auto firstMemberNotBefore (MemberList& members, const std::string& name)
    {
        return std::lower_bound (members.begin(), members.end(), name, [] (const Member& member, const std::string& n)
                                 {
                                     return member.name < n;
                                 });
    }

    const Value* findMember (const Value::Members& members, const std::string& name)
    {
        const auto found = firstMemberNotBefore (members, name);
        return found != members.end() && found->name == name ? &found->value : nullptr;
    }

    // The member of that name, added in its place when there is none.
    Value& memberNamed (Value::Members& members, const std::string& name)
    {
        auto found = firstMemberNotBefore (members, name);

        if (found == members.end() || found->name != name)
            found = members.insert (found, { name, {} });

        return found->value;
    }

    const ClipSlot* findSlot (const Clipboards& slots, const juce::String& sectionKey, int slot)
    {
        const auto section = slots.find (sectionKey);

        if (section == slots.end() || ! juce::isPositiveAndBelow (slot, (int) section->second.size()))
            return nullptr;

        return &section->second[(size_t) slot];
    }

    // As the text reads a name back: JUCE's writer writes a character UTF-16 can't hold (a lone surrogate, or one
    // beyond U+10FFFF) as escaped lone surrogates, which JSON lacks, and this version's reader reads U+FFFD.
    juce::String asNameReadsBack (const juce::String& name)
    {
        std::vector<juce::juce_wchar> characters;

        for (auto character = name.getCharPointer(); ! character.isEmpty();)
        {
            const auto c = character.getAndAdvance();
            characters.push_back ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff ? 0xfffd : c);
        }

        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }
} // namespace

struct StoredClipboards::Contents
{
    // Readable: the text written from the slots and what else was read.
    Contents (Clipboards slotsShown, std::shared_ptr<const Value::Members> read)
        : slots (std::move (slotsShown)), kept (std::move (read)), text (writtenText (slots, *kept))
    {
    }

    // Unreadable: the default slots, and the text as it was.
    explicit Contents (const juce::String& stored)
        : readable (false), slots (defaultClipboards()), kept (std::make_shared<const Value::Members>()), text (stored)
    {
    }

    const bool readable = true;
    const Clipboards slots;
    const std::shared_ptr<const Value::Members> kept; // the root object's members as read, never null
    const juce::String text;
};

StoredClipboards::StoredClipboards()
{
    static const auto defaults = std::make_shared<const Contents> (defaultClipboards(), std::make_shared<const Value::Members>());
    contents = defaults;
}

StoredClipboards::StoredClipboards (std::shared_ptr<const Contents> c)
    : contents (std::move (c))
{
}

StoredClipboards StoredClipboards::fromText (const juce::String& stored)
{
    if (stored.isEmpty())
        return {};

    // One reading after the other, so that a long text's two trees never take memory at once.
    auto slots = defaultClipboards();
    auto read = applyClipboardsJson (stored, slots) ? readRootObject (stored) : nullptr;

    if (read == nullptr)
        return StoredClipboards (std::make_shared<const Contents> (stored));

    return StoredClipboards (std::make_shared<const Contents> (std::move (slots), std::move (read)));
}

bool StoredClipboards::isReadable() const noexcept
{
    return contents->readable;
}

juce::String StoredClipboards::text() const
{
    return contents->text;
}

const Clipboards& StoredClipboards::slots() const noexcept
{
    return contents->slots;
}

bool StoredClipboards::storeSlot (const juce::String& sectionKey, int slot, const std::vector<int>& values)
{
    const auto* shown = findSlot (contents->slots, sectionKey, slot);

    if (shown == nullptr || shown->values == values)
        return false;

    replaceSlot (sectionKey, slot, { shown->name, values });
    return true;
}

bool StoredClipboards::renameSlot (const juce::String& sectionKey, int slot, const juce::String& name)
{
    const auto* shown = findSlot (contents->slots, sectionKey, slot);
    const auto readBack = asNameReadsBack (name);

    if (shown == nullptr || shown->name == readBack)
        return false;

    replaceSlot (sectionKey, slot, { readBack, shown->values });
    return true;
}

void StoredClipboards::replaceSlot (const juce::String& sectionKey, int slot, ClipSlot changed)
{
    // An unreadable one holds the default slots and nothing else, so the change is made on the defaults.
    auto slots = contents->slots;
    slots[sectionKey][(size_t) slot] = std::move (changed);
    auto kept = contents->kept;
    const auto key = sectionKey.toStdString();

    if (const auto* section = findMember (*kept, key); section != nullptr && section->elements() == nullptr)
    {
        auto withoutSection = std::make_shared<Value::Members> (*kept);
        withoutSection->erase (firstMemberNotBefore (*withoutSection, key));
        kept = std::move (withoutSection);
    }

    contents = std::make_shared<const Contents> (std::move (slots), std::move (kept));
}

bool StoredClipboards::importText (const juce::String& json)
{
    auto slots = contents->slots;
    const auto imported = applyClipboardsJson (json, slots) ? readRootObject (json) : nullptr;

    if (imported == nullptr)
        return false;

    auto kept = std::make_shared<Value::Members> (*contents->kept);

    for (const auto& [key, set] : slots)
    {
        const auto name = key.toStdString();
        const auto* given = findMember (*imported, name);
        const auto* givenSlots = given != nullptr ? given->elements() : nullptr;

        if (givenSlots == nullptr)
            continue;

        auto& section = memberNamed (*kept, name);

        if (section.elements() == nullptr)
            section.content = Value::Elements();

        auto& slotObjects = *section.elements();
        const auto count = std::min ({ givenSlots->size(), (size_t) clipSlotsPerSection, set.size() });
        slotObjects.resize (std::max (slotObjects.size(), count));
        std::copy (givenSlots->begin(), givenSlots->begin() + (std::ptrdiff_t) count, slotObjects.begin());
    }

    contents = std::make_shared<const Contents> (std::move (slots), std::move (kept));
    return true;
}

void StoredClipboards::reset()
{
    *this = StoredClipboards();
}
