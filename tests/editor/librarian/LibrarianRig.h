#pragma once

#include "FakeDialogs.h"
#include "LibraryEdit.h"
#include "MessagePump.h"
#include "MouseEvents.h"
#include "ProcessorRig.h"
#include "ScratchFolder.h"

#include "BankEditing.h"
#include "librarian/BankColumn.h"
#include "librarian/LibrarianView.h"
#include "ui/DragDescriptions.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

/** Records the drags the rows start, in place of the framework's drag start, while it lives: the description and
    the source, which the row's end makes null. */
struct ProgramDragRecorder
{
    ProgramDragRecorder() : saved (ui::dragStarter())
    {
        ui::dragStarter() = [this] (const ui::DragStart& drag)
        {
            drags.push_back ({ drag.description, drag.source });
        };
    }

    ~ProgramDragRecorder() { ui::dragStarter() = saved; }

    ui::DragStarter saved;
    std::vector<std::pair<juce::String, juce::Component::SafePointer<juce::Component>>> drags;
};

/**
    The librarian page of a processor whose USB output reaches a synth, inside a drag container as the editor
    holds it, on banks emptied for the test (the library outlives tests while a processor holds it, and its
    settings file lives in the test home).
*/
class LibrarianTest : public ::testing::Test
{
protected:
    struct Page : juce::Component,
                  juce::DragAndDropContainer
    {
        explicit Page (SorvaneProcessor& processor) : view (std::make_unique<LibrarianView> (processor))
        {
            addAndMakeVisible (*view);
            setSize (1256, 730);
            view->setBounds (getLocalBounds());
        }

        std::unique_ptr<LibrarianView> view;
    };

    LibrarianTest()
    {
        edit (library(), [] (LibraryContent& l)
              {
                  for (int i = 0; i < 3; ++i)
                      clearBank (l.banks[(size_t) i], i);
              });

        library().setReceiveBank (-1, nullptr);
        library().dispatchPendingMessages();
        page = std::make_unique<Page> (processor());
    }

    ~LibrarianTest() override
    {
        juce::ModifierKeys::currentModifiers = {};
        page.reset();
        folder.deleteRecursively();
    }

    SorvaneProcessor& processor() { return rig.processor; }
    Library& library() { return *rig.processor.library; }
    BankColumn& column (int bank) { return page->view->getColumn (bank); }

    /** The row that shows the program at index; the column must have one for it (in view or held). */
    BankColumn::Row& row (int bank, int index)
    {
        if (auto* shown = column (bank).findRow (index))
            return *shown;

        throw std::runtime_error ("no row shows program " + std::to_string (index) + " of bank " + std::to_string (bank));
    }

    /** The indexes the column's rows show, in order. */
    std::vector<int> shownIndexes (int bank)
    {
        std::vector<int> indexes;

        for (auto& shown : column (bank).getRows())
            indexes.push_back (shown->getIndex());

        std::sort (indexes.begin(), indexes.end());
        return indexes;
    }

    /** Lets the page's retry timer catch up, once the button is up, until the column's rows show these indexes. */
    void waitForRows (int bank, const std::vector<int>& indexes)
    {
        pumpMessagesUntil ([&]
                           {
                               return shownIndexes (bank) == indexes;
                           });
    }

    /** The indexes from first up to, not including, end. */
    static std::vector<int> indexRange (int first, int end)
    {
        std::vector<int> indexes;

        for (int i = first; i < end; ++i)
            indexes.push_back (i);

        return indexes;
    }

    /** Appends programs with these names (category i % 16 for the i-th) and lets the page see them. */
    void addPrograms (int bank, const juce::StringArray& names)
    {
        edit (library(), [&] (LibraryContent& l)
              {
                  for (auto& name : names)
                  {
                      Program program;
                      program.name = name;
                      program.values[(size_t) findParam ("cat")] = (int) l.banks[(size_t) bank].entries.size() % 16;
                      appendProgram (l.banks[(size_t) bank], program);
                  }
              });

        deliver();
    }

    /** Appends this many programs named "P1", "P2" and so on. */
    void addNumberedPrograms (int bank, int count)
    {
        juce::StringArray names;

        for (int i = 0; i < count; ++i)
            names.add ("P" + juce::String (i + 1));

        addPrograms (bank, names);
    }

    /** The library's pending change message, delivered now. */
    void deliver() { library().dispatchPendingMessages(); }

    /** Lets an action that reads the settings file first go on, once the store has looked. */
    void afterLook() { EXPECT_TRUE (lookAgain (library())); }

    juce::StringArray namesIn (int bank)
    {
        juce::StringArray names;

        for (auto& entry : library().banks[(size_t) bank].entries)
            names.add (programName (entry) + (entry.selected ? "*" : ""));

        return names;
    }

    /** A press on a row as the desktop delivers it: the global button state first, then the event. */
    void pressRow (BankColumn::Row& target, juce::ModifierKeys keys = {})
    {
        const auto mods = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        juce::ModifierKeys::currentModifiers = mods;
        target.mouseDown (mouseEvent (target, { 10.0f, 15.0f }, mods));
    }

    void release() { juce::ModifierKeys::currentModifiers = {}; }

    FakeDialogs dialogs;
    ProcessorRig rig { juce::Array<juce::MidiDeviceInfo> { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2") } };
    std::unique_ptr<Page> page;
    juce::File folder = makeScratchFolder ("sorvane-librarian-test");
};
