/*
 * Reads the text that drags carry to decide which drops are copies, and holds the replaceable
 * function that starts them.
 */
#include "ui/DragDescriptions.h"

namespace ui
{
    int instanceOfDescription (const juce::String& description)
    {
        return description.fromLastOccurrenceOf (":", false, false).getIntValue();
    }

    bool isCopyDropFor (const juce::String& description, const juce::String& key, int ownInstance)
    {
        // The colon after the key stops a key from matching a longer one: "a" must not accept
        // "clip:ab:2".
        return key.isNotEmpty()
               && description.startsWith (clipDragPrefix + key + ":")
               && instanceOfDescription (description) != ownInstance;
    }

    DragStarter& dragStarter()
    {
        static DragStarter starter = [] (const DragStart& drag)
        {
            drag.container.startDragging (drag.description, drag.source, drag.image, drag.allowOtherWindows);
        };

        return starter;
    }
} // namespace ui
