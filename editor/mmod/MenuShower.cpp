/*
 * Keeps one replaceable function that opens popup menus asynchronously; callers get it by
 * reference, so assigning to it redirects later menus.
 */
#include "mmod/MenuShower.h"

namespace mmod
{
    MenuShower& menuShower()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // usable between calls.
        static MenuShower shower = [] (juce::PopupMenu menu,
                                       const juce::PopupMenu::Options& options,
                                       std::function<void (int)> onResult)
        {
            menu.showMenuAsync (options, std::move (onResult));
        };

        return shower;
    }
} // namespace mmod
