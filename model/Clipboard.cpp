#include "Clipboard.h"
#include "ClipSection.h"
#include "JsonReader.h"
#include "LeadingInteger.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    using Json = nlohmann::json;

    juce::String defaultSlotName (int slot)
    {
        return "Entry " + juce::String (slot + 1);
    }

    // Up to a "\u0000" the text holds, where a juce::String ends.
    juce::String textOf (const Json::string_t& utf8)
    {
        return juce::String::fromUTF8 (utf8.c_str());
    }

    // A name as juce::var gives a value as text: a number in decimal, a bool as 1 or 0, null as nothing. Here and
    // below the unsigned number is asked for first: nlohmann gives its pointer to a signed one for an unsigned
    // one too, which would read it wrapped.
    juce::String nameText (const Json& name)
    {
        if (const auto* text = name.get_ptr<const Json::string_t*>())
            return textOf (*text);

        if (const auto* number = name.get_ptr<const Json::number_unsigned_t*>())
            return juce::String ((juce::uint64) *number);

        if (const auto* number = name.get_ptr<const Json::number_integer_t*>())
            return juce::String ((juce::int64) *number);

        if (const auto* number = name.get_ptr<const Json::number_float_t*>())
            return juce::var (*number).toString();

        if (const auto* flag = name.get_ptr<const Json::boolean_t*>())
            return *flag ? "1" : "0";

        return {};
    }

    // A value as juce::var turns into an int, but clamped: the text may come from a file anyone wrote, and a
    // cast would wrap a number too large for an int (or, for a double, be undefined). The reader refuses what
    // is beyond a double's range, so a double is never infinite or NaN.
    int valueInt (const Json& value)
    {
        constexpr auto lowest = std::numeric_limits<int>::min();
        constexpr auto highest = std::numeric_limits<int>::max();

        if (const auto* number = value.get_ptr<const Json::number_unsigned_t*>())
            return (int) std::min (*number, (Json::number_unsigned_t) highest);

        if (const auto* number = value.get_ptr<const Json::number_integer_t*>())
            return (int) juce::jlimit ((Json::number_integer_t) lowest, (Json::number_integer_t) highest, *number);

        if (const auto* number = value.get_ptr<const Json::number_float_t*>())
            return (int) juce::jlimit ((double) lowest, (double) highest, *number);

        if (const auto* flag = value.get_ptr<const Json::boolean_t*>())
            return *flag ? 1 : 0;

        if (const auto* text = value.get_ptr<const Json::string_t*>())
            return (int) juce::jlimit ((juce::int64) lowest, (juce::int64) highest, readLeadingInteger (textOf (*text)));

        return 0;
    }

    juce::var slotToVar (const ClipSlot& slot)
    {
        juce::var values;

        if (! slot.values.empty())
        {
            juce::Array<juce::var> numbers;

            for (auto v : slot.values)
                numbers.add (v);

            values = numbers;
        }

        auto* object = new juce::DynamicObject();
        object->setProperty ("name", slot.name);
        object->setProperty ("values", values);
        return juce::var (object);
    }

    // A name that is an object or an array counts as none.
    void readSlot (const Json& element, int index, ClipSlot& slot)
    {
        slot.name = defaultSlotName (index);
        slot.values.clear();

        const auto* object = element.get_ptr<const Json::object_t*>();

        if (object == nullptr)
            return;

        if (const auto name = object->find ("name"); name != object->end() && name->second.is_primitive())
            slot.name = nameText (name->second);

        if (const auto values = object->find ("values"); values != object->end())
            if (const auto* elements = values->second.get_ptr<const Json::array_t*>())
                for (const auto& v : *elements)
                    slot.values.push_back (valueInt (v));
    }
}

Clipboards defaultClipboards()
{
    Clipboards clipboards;

    for (const auto& section : clipSections())
    {
        auto& slots = clipboards[section.key];

        for (int i = 0; i < clipSlotsPerSection; ++i)
            slots.push_back ({ defaultSlotName (i), {} });
    }

    return clipboards;
}

juce::String clipboardsJsonText (const Clipboards& clipboards)
{
    juce::DynamicObject::Ptr root (new juce::DynamicObject());

    for (const auto& [key, slots] : clipboards)
    {
        // JSON would write an empty key, but JUCE's reader, which earlier versions read this text with, refuses
        // the whole text over it.
        if (key.isEmpty())
            continue;

        juce::Array<juce::var> array;

        for (const auto& slot : slots)
            array.add (slotToVar (slot));

        root->setProperty (key, array);
    }

    return juce::JSON::toString (juce::var (root.get()), true);
}

bool applyClipboardsJson (const juce::String& json, Clipboards& clipboards)
{
    // The bytes as held: getNumBytesAsUTF8 counts decoded characters, which for bytes that aren't UTF-8 may stop
    // short.
    const auto* text = json.toRawUTF8();
    const auto parsed = JsonReader::read (text, std::strlen (text), maxClipboardsJsonBytes, maxClipboardsJsonDepth);
    const auto* root = parsed.get_ptr<const Json::object_t*>();

    if (root == nullptr)
        return false;

    for (const auto& [key, value] : *root)
    {
        const auto found = clipboards.find (textOf (key));
        const auto* elements = value.get_ptr<const Json::array_t*>();

        if (found == clipboards.end() || elements == nullptr)
            continue;

        auto& slots = found->second;
        const auto count = std::min ({ elements->size(), (size_t) clipSlotsPerSection, slots.size() });

        for (size_t i = 0; i < count; ++i)
            readSlot ((*elements)[i], (int) i, slots[i]);
    }

    return true;
}
