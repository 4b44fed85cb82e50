#pragma once

#include "EditorSizeRule.h"
#include "MessagePump.h"
#include "ProcessorRig.h"
#include "SorvaneEditor.h"
#include "librarian/LibrarianView.h"
#include "mmod/RingOverlay.h"
#include "overlays/AboutOverlay.h"
#include "overlays/ClipDialog.h"
#include "overlays/SetupDialog.h"
#include "ui/Bound.h"
#include "ui/Section.h"
#include "ui/TabButton.h"

#include <optional>

/**
    A processor on fake MIDI devices with Sorvane's editor open on it. The desktop's primary display is replaced by
    one whose user area has the given height (none: a desktop without a primary display), so window sizes don't
    depend on the machine. The rig reaches the editor's parts for the tests.
*/
struct EditorRig : ProcessorRig
{
    explicit EditorRig (std::optional<int> userAreaHeight = 2000, int firmware = 3)
    {
        EditorSizeRule::setUserAreaHeightSource ([userAreaHeight]
                                                 {
                                                     return userAreaHeight;
                                                 });
        processor.firmwareVersion = firmware;
        openEditor();
    }

    ~EditorRig() override
    {
        editor.reset();
        EditorSizeRule::setUserAreaHeightSource ({});
    }

    void openEditor() { editor = std::make_unique<SorvaneEditor> (processor); }

    /** Lets the editor's 40 ms poll run: for the time given, and until it has run at least once, however late a
        busy machine delivers its timer. */
    void poll (int milliseconds = 100)
    {
        const auto before = editor != nullptr ? editor->tickCount : 0;
        pumpMessages (milliseconds);

        if (editor != nullptr)
            runPollsSince (before, 1);
    }

    /** How many times the editor has polled. */
    int pollCount() const { return editor->tickCount; }

    /** Lets the editor poll this many more times. */
    void runPolls (int count) { runPollsSince (pollCount(), count); }

    /** Whether the editor's timer runs at the poll's own pace, as it does while no frames drive the poll. */
    bool timerPolls() const { return editor->getTimerInterval() == SorvaneEditor::pollInterval; }

    juce::Component& root() const { return editor->root; }
    juce::Component& page() const { return editor->page; }
    juce::Component& advancedPanel() const { return editor->advancedPanel; }
    juce::Component& librarian() const { return *editor->librarian; }
    juce::Label& statusLabel() const { return editor->statusLabel; }
    ui::TextField& nameEditor() const { return editor->nameEditor; }

    const std::vector<ui::Bound*>& boundWidgets() const { return editor->boundWidgets; }
    const std::vector<ui::Section*>& sections() const { return editor->sections; }
    const std::vector<ui::TabButton*>& tabButtons() const { return editor->tabButtons; }
    const std::vector<std::pair<ui::Knob*, int>>& modKnobs() const { return editor->modKnobs; }
    const std::vector<juce::Component*>& fw3Widgets() const { return editor->fw3Widgets; }
    const std::vector<juce::Component*>& fw2Widgets() const { return editor->fw2Widgets; }
    juce::Component* setupOverlay() const { return editor->setupOverlay.get(); }
    juce::Component* clipOverlay() const { return editor->clipOverlay.get(); }
    juce::Component* aboutOverlay() const { return editor->aboutOverlay.get(); }

    /** What the editor hands an overlay to ask for its own closing. */
    std::function<void()> overlayCloser (const juce::String& kind) const
    {
        return editor->closeOverlayAsync (kind == "setup" ? SorvaneEditor::Overlay::setup : kind == "clip" ? SorvaneEditor::Overlay::clip
                                                                                                           : SorvaneEditor::Overlay::about);
    }

    ui::TabButton* stepTab() const { return editor->stepTab; }
    ui::TabButton* lagTab() const { return editor->lagTab; }
    juce::Component* ringOverlay() const { return editor->ringOverlay.get(); }

    /** A header or "Program" button by its text: "A", "B", "EDITOR", "LIBRARIAN", "SETUP", "ADVANCED" (or its
        "HIDE ADVANCED"), "Load", "Save", "Init", "Send", "Fetch", "Rand". */
    juce::TextButton& button (const juce::String& text) const
    {
        for (auto* b : { &editor->partAButton, &editor->partBButton, &editor->editorButton, &editor->librarianButton, &editor->setupButton, &editor->advancedButton, &editor->loadButton, &editor->saveButton, &editor->initButton, &editor->sendButton, &editor->fetchButton, &editor->randButton })
            if (b->getButtonText() == text || (text == "ADVANCED" && b == &editor->advancedButton))
                return *b;

        ADD_FAILURE() << "no button " << text;
        return editor->partAButton;
    }

    /** Where a component lies in the page's design coordinates, whatever its parent. */
    juce::Rectangle<int> pageArea (const juce::Component& component) const
    {
        return editor->page.getLocalArea (component.getParentComponent(), component.getBounds());
    }

    /** The section with this title. */
    ui::Section& section (const juce::String& title) const
    {
        for (auto* s : editor->sections)
            if (s->title == title)
                return *s;

        ADD_FAILURE() << "no section " << title;
        return *editor->sections.front();
    }

    /** The tabs of a tabbed section, in order. */
    std::vector<ui::TabButton*> tabsOf (const ui::Section& s) const
    {
        std::vector<ui::TabButton*> tabs;

        for (auto* tab : editor->tabButtons)
            if (tab->getParentComponent() == &s)
                tabs.push_back (tab);

        return tabs;
    }

    std::unique_ptr<SorvaneEditor> editor;

private:
    void runPollsSince (int before, int count)
    {
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        {
                                            return editor == nullptr || editor->tickCount - before >= count;
                                        }))
            << "the editor's poll stopped";
    }
};
