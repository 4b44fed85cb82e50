#include "overlays/VersionHotspot.h"

VersionHotspot::VersionHotspot() : juce::Button ("About") {}
