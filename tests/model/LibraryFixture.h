#pragma once

#include "LibraryEdit.h"
#include "ScratchFolder.h"

#include "BankEditing.h"
#include "Library.h"
#include "LibraryChanges.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

/** A store whose first read is done, and whose changes are written, when a test looks at it. */
struct SettledLibrary : public Library
{
    explicit SettledLibrary (const juce::File& settingsFile) : Library (settingsFile)
    {
        EXPECT_TRUE (waitUntilSaved (10000)) << "the settings file was not read";
    }
};

/** Makes the change and waits until it is written. */
inline void saved (Library& library, LibraryChange change)
{
    library.change (std::move (change));
    EXPECT_TRUE (library.waitUntilSaved (10000)) << "the change was not written";
}

/** A stored program message: our frame, a part byte, the 0x30 layout byte, a space-padded name, a category
    and nothing else. Every byte is a data byte, so it also decodes. */
inline std::array<juce::uint8, programSysExSize> storedMessage (const char* name, juce::uint8 part = 3, juce::uint8 category = 0)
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

/** Messages one after another, as the settings file keeps a bank's programs. */
inline juce::String base64Of (std::initializer_list<std::array<juce::uint8, programSysExSize>> messages)
{
    Bank bank;

    for (const auto& m : messages)
        bank.entries.push_back ({ m, false });

    return programsValue (bank);
}

/** Programs added at the end of a bank, as a Load adds them. */
inline LibraryChange addPrograms (int bank, std::initializer_list<std::array<juce::uint8, programSysExSize>> messages)
{
    return LibraryChanges::AddPrograms { bank, messages, {} };
}

/** The names of a bank's programs, in order. */
inline juce::StringArray namesIn (const Bank& bank)
{
    juce::StringArray names;

    for (const auto& entry : bank.entries)
        names.add (programName (entry));

    return names;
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
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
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
