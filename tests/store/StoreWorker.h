#pragma once

#include "ClipSection.h"
#include "Program.h"

/** What worker number id writes in its change number k: a program in bank k % 3 and a clipboard slot of its own
    (workers * changes must stay within the 112 slots of the sections). */
namespace StoreWorker
{
    inline juce::String programName (int id, int k)
    {
        return "W" + juce::String (id) + "-" + juce::String (k).paddedLeft ('0', 2);
    }

    inline int bankFor (int k) { return k % 3; }

    inline juce::String sectionKeyFor (int id, int k, int changesPerWorker)
    {
        return clipSections()[(size_t) ((id * changesPerWorker + k) / 8)].key;
    }

    inline int slotFor (int id, int k, int changesPerWorker) { return (id * changesPerWorker + k) % 8; }
} // namespace StoreWorker
