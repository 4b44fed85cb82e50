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
        edit (library(), [] (Library& l)
              {
                  for (int i = 0; i < 3; ++i)
                      clearBank (l.banks[(size_t) i], i);
              });

        library().receiveBank = -1;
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
    BankColumn::Row& row (int bank, int index) { return *column (bank).getRows()[(size_t) index]; }

    /** Appends programs with these names (category i % 16 for the i-th) and lets the page see them. */
    void addPrograms (int bank, const juce::StringArray& names)
    {
        edit (library(), [&] (Library& l)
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

    /** The library's pending change message, delivered now. */
    void deliver() { library().dispatchPendingMessages(); }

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
