/*
 * A bare button whose tooltip and hand cursor alone show it is clickable.
 */
#include "overlays/VersionHotspot.h"

#include "ProductIdentity.h"

VersionHotspot::VersionHotspot() : juce::Button ("About")
{
    setTooltip ("About " + ProductIdentity::name);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}
