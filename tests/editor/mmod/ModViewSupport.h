#pragma once

#include "MessagePump.h"
#include "ModMatrix.h"
#include "MouseEvents.h"
#include "ProcessorRig.h"
#include "mmod/MenuShower.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Stands in for the popup menus while it lives: records each menu and answers the latest when told. */
struct FakeMenus
{
    FakeMenus()
        : saved (mmod::menuShower())
    {
        mmod::menuShower() = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options&, std::function<void (int)> onResult)
        {
            menus.push_back (std::move (menu));
            pending = std::move (onResult);
        };
    }

    ~FakeMenus() { mmod::menuShower() = saved; }

    /** The user picks an item of the last menu (0: dismisses it). */
    void choose (int result)
    {
        ASSERT_TRUE (pending != nullptr) << "no menu is open";
        std::exchange (pending, {}) (result);
    }

    /** The last menu's section header and items, as "id text". */
    juce::StringArray lastMenu() const
    {
        juce::StringArray lines;

        for (juce::PopupMenu::MenuItemIterator it (menus.back()); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSectionHeader)
                lines.add ("[" + item.text + "]");
            else if (! item.isSeparator)
                lines.add (juce::String (item.itemID) + " " + item.text);
        }

        return lines;
    }

    mmod::MenuShower saved;
    std::vector<juce::PopupMenu> menus;
    std::function<void (int)> pending;
};

/** Puts a route into a slot of a part directly, as host automation would. */
inline void setRoute (SorvaneProcessor& processor, int part, int slot, int source, int destination, int amount)
{
    const auto& params = modSlotParams()[(size_t) slot];
    processor.setParam (part, params.destination, destination);
    processor.setParam (part, params.amount, amount + 128);
    processor.setParam (part, params.source, source);
}

inline int rawAmount (const SorvaneProcessor& processor, int part, int slot)
{
    return processor.getParam (part, modSlotParams()[(size_t) slot].amount);
}
