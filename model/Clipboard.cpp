#include "Clipboard.h"
#include "ClipSection.h"

#include <cmath>
#include <limits>

namespace
{
    juce::String defaultSlotName (int slot)
    {
        return "Entry " + juce::String (slot + 1);
    }

    // The text may come from a file anyone wrote: a number too large for an int is clamped, since a cast
    // would wrap it (or, for a double, be undefined).
    int clampedInt (const juce::var& value)
    {
        constexpr auto lowest = std::numeric_limits<int>::min();
        constexpr auto highest = std::numeric_limits<int>::max();

        if (value.isDouble())
        {
            const auto d = (double) value;
            return std::isnan (d) ? 0 : (int) juce::jlimit ((double) lowest, (double) highest, d);
        }

        return (int) juce::jlimit ((juce::int64) lowest, (juce::int64) highest, (juce::int64) value);
    }

    // JUCE 7's JSON writer escapes a character beyond U+FFFF as a UTF-16 surrogate pair, but its reader makes
    // each half a character of its own; join the halves again so that such names survive export and import.
    juce::String joinSurrogatePairs (const juce::String& text)
    {
        std::vector<juce::juce_wchar> characters;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            auto c = p.getAndAdvance();

            if (c >= 0xD800 && c <= 0xDBFF && *p >= 0xDC00 && *p <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (p.getAndAdvance() - 0xDC00);

            characters.push_back (c);
        }

        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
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

    void slotFromVar (const juce::var& element, int index, ClipSlot& slot)
    {
        const auto* object = element.getDynamicObject();
        slot.name = object != nullptr && object->hasProperty ("name")
                        ? joinSurrogatePairs (object->getProperty ("name").toString())
                        : defaultSlotName (index);
        slot.values.clear();

        if (object != nullptr)
            if (const auto* values = object->getProperty ("values").getArray())
                for (const auto& v : *values)
                    slot.values.push_back (clampedInt (v));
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
        // JSON would write an empty key, but JUCE's reader refuses the whole text over it.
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
    const auto parsed = juce::JSON::parse (json);
    auto* root = parsed.getDynamicObject();

    if (root == nullptr)
        return false;

    for (const auto& property : root->getProperties())
    {
        const auto found = clipboards.find (property.name.toString());
        const auto* elements = property.value.getArray();

        if (found == clipboards.end() || elements == nullptr)
            continue;

        auto& slots = found->second;
        const int count = juce::jmin (elements->size(), clipSlotsPerSection, (int) slots.size());

        for (int i = 0; i < count; ++i)
            slotFromVar (elements->getReference (i), i, slots[(size_t) i]);
    }

    return true;
}
