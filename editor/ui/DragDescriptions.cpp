#include "ui/DragDescriptions.h"

namespace ui
{
    int instanceOfDescription (const juce::String& description)
    {
        return description.fromLastOccurrenceOf (":", false, false).getIntValue();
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
