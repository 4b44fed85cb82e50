#pragma once

#include "LibraryEdit.h"
#include "ScratchFolder.h"

#include "Library.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstring>

/** A stored program message: our frame, a part byte, the 0x30 layout byte, a space-padded name, a category
    and nothing else. Every byte is a data byte, so it also decodes. */
inline std::array<juce::uint8, programSysExSize> storedMessage (const char* name, juce::uint8 part = 3,
                                                                juce::uint8 category = 0)
{
    std::array<juce::uint8, programSysExSize> m {};
    std::copy (programSysExHeader.begin(), programSysExHeader.end(), m.begin());
    m[6] = part;

    for (int i = 0; i < 8; ++i)
        m[(size_t) (8 + i)] = (juce::uint8) (i < (int) std::strlen (name) ? name[i] : ' ');

    m[16] = category;
    m[programSysExSize - 1] = 0xF7;
    return m;
}

inline ProgramEntry entryFor (const std::array<juce::uint8, programSysExSize>& message)
{
    ProgramEntry entry;
    entry.data = message;
    return entry;
}

/** A message loop for the store's change messages and its settings file's timer, and a folder of its own
    for the settings file, so that no test touches the user's real one. */
class LibraryTest : public ::testing::Test
{
protected:
    struct ChangeCounter : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
        int count = 0;
    };

    void SetUp() override
    {
        folder = makeScratchFolder ("sorvane-library-test");
        ASSERT_TRUE (folder.isDirectory());
        settings = folder.getChildFile ("Sorvane.settings");
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    /** The change messages the library delivers now, counted. */
    static int deliveredChanges (Library& library, ChangeCounter& counter)
    {
        counter.count = 0;
        library.dispatchPendingMessages();
        return counter.count;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::File folder, settings;
};
