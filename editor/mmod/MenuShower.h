#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace mmod
{
    /** Shows a popup menu and later hands its result (0 when dismissed) to the callback. */
    using MenuShower = std::function<void (juce::PopupMenu menu,
                                           const juce::PopupMenu::Options& options,
                                           std::function<void (int result)> onResult)>;

    /** The modulation views' one way of showing a menu: the framework's asynchronous menu by default. A test
        puts a recorder here to read the menus and answer them. Message thread. */
    MenuShower& menuShower();
} // namespace mmod
