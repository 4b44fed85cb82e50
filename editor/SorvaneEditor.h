#pragma once

#include "PointerTips.h"
#include "ui/EditorLinks.h"
#include "ui/TextField.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class SorvaneProcessor;
class LibrarianView;
class SetupDialog;
class ClipDialog;
class AboutOverlay;
class VersionHotspot;

namespace ui
{
    class Bound;
    class Knob;
    class Section;
    class TabButton;
} // namespace ui

namespace mmod
{
    class RoutesView;
    class RingOverlay;
} // namespace mmod

/**
    Sorvane's editor window: one fixed 1280-wide design, scaled as a whole to the window's width. It holds the
    header (parts, pages, status line, setup, about), the editor page with its advanced panel, and the librarian
    page, and keeps every control in step with the processor through a 40 ms poll.

    Message thread only.
*/
class SorvaneEditor : public juce::AudioProcessorEditor,
                      public juce::DragAndDropContainer,
                      private juce::Timer,
                      private juce::ChangeListener,
                      public ui::ModRouteAdder
{
public:
    explicit SorvaneEditor (SorvaneProcessor&);
    ~SorvaneEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Makes part 0 (A) or 1 (B) the one every control shows and edits. */
    void selectPart (int part);

    /** Re-reads every control, the program name and the status line. */
    void refreshAll();

    /** Shows the librarian page (true) or the editor page (false). */
    void showLibrarian (bool show);

    /** Shows or hides the advanced panel and sizes the window for it; width 0 keeps the current width. */
    void setAdvancedVisible (bool shown, int width);

    /** Shows what the synth's firmware generation has and hides what it lacks. */
    void applyFirmwareLayout();

    void updateStatus();

    /** Copies the values of one instance of a section (oscillator, envelope, LFO ...) onto another, in the
        current part. */
    void copyTab (const juce::String& sectionKey, int fromInstance, int toInstance);

    void addModRoute (int source, int destination) override;

    void openClipDialog (const juce::String& sectionKey, int instance);
    void onSetupClicked();
    void onAboutClicked();

    //==============================================================================
    // The program actions of the "Program" section; each works on the current part.
    void onLoadClicked();
    void onLoadChosen (const juce::File& file);
    void onSaveClicked();
    void onSaveChosen (const juce::File& file, const std::vector<juce::uint8>& bytes);
    void onInitClicked();
    void onInitConfirmed();
    void onSendClicked();
    void onFetchClicked();
    void onRandClicked();
    void onRandomChosen (int itemId);
    void onNameChanged();

private:
    friend struct EditorRig;

    enum class Overlay
    {
        setup,
        clip,
        about
    };

    //==============================================================================
    // Page layout: everything is made once, by buildLayout, in the constructor.
    void buildLayout();
    void buildProgramSection();
    void buildUpperSections();
    void buildTabbedSections();
    void buildAdvancedPanel();
    void buildRingOverlay();

    ui::Section* addSection (juce::Component& parent, juce::Rectangle<int> area, const juce::String& title, bool largeHeader, const juce::String& key, bool draggable);

    struct TabbedSection
    {
        juce::Rectangle<int> area;
        juce::String title;
        juce::String key;
        juce::StringArray labels;
        std::vector<int> modSources;
        std::vector<std::vector<juce::String>> watchedIds;
    };

    std::vector<juce::Component*> addTabbedSection (const TabbedSection& tabbed);
    void selectTab (ui::Section& section, const std::vector<ui::TabButton*>& tabs, const std::vector<juce::Component*>& pages, int tab);

    juce::Label* addCaption (juce::Component& parent, juce::Rectangle<int> area, const juce::String& text);
    void placeChild (juce::Component& parent, juce::Component& child, juce::Rectangle<int> area);
    juce::Component* addSelect (juce::Component& parent, juce::Rectangle<int> area, const char* id, int captionPercent = 0);
    juce::Component* addKnob (juce::Component& parent, juce::Rectangle<int> area, const char* id);
    juce::Component* addRadio (juce::Component& parent, juce::Rectangle<int> area, const char* id);
    juce::Component* addCheck (juce::Component& parent, juce::Rectangle<int> area, const char* id);
    juce::Component* addStepGrid (juce::Component& parent, juce::Rectangle<int> area, const char* prefix, juce::StringArray rows);

    /** Places a bound control made by one of the adders, registers it with the poll and keeps it. */
    template <typename Widget>
    Widget& addBound (juce::Component& parent, juce::Rectangle<int> area, std::unique_ptr<Widget> widget);

    //==============================================================================
    void timerCallback() override;
    void frameCallback();
    void poll();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void refreshName();
    bool nameIsBeingEdited() const;
    int contentHeight() const;
    void showOverlay (juce::Component& overlay);
    void layOutOverlays();
    std::function<void()> closeOverlayAsync (Overlay which);

    //==============================================================================
    std::vector<juce::Component*> fw3Widgets; // message thread: shown only on firmware 3
    std::vector<juce::Component*> fw2Widgets; // message thread: shown only on firmware 2
    int shownFirmware = 0; // message thread
    int sizedContentHeight = 0; // message thread: the design height the window was last sized to show
    ui::TabButton* stepTab = nullptr; // message thread
    ui::TabButton* lagTab = nullptr; // message thread

    SorvaneProcessor& processor;
    PointerTips tips { *this }; // message thread

    juce::Component root; // the 1280 x 1356 design; scaled to the window's width
    juce::Component page; // (0, 52, 1280, 1304) in the root
    juce::Component advancedPanel; // (0, 746, 1280, 558) in the page

    std::unique_ptr<LibrarianView> librarian;
    std::unique_ptr<mmod::RoutesView> routesView;
    std::unique_ptr<mmod::RingOverlay> ringOverlay;
    std::vector<std::unique_ptr<juce::Component>> owned;

    std::vector<ui::Bound*> boundWidgets; // message thread: every parameter-bound control, in creation order
    std::vector<ui::Section*> sections;
    std::vector<std::pair<ui::Knob*, int>> modKnobs; // knobs whose parameter is a modulation destination
    std::vector<ui::TabButton*> tabButtons;
    static constexpr int pollInterval = 40; // ms
    static constexpr int routesPollInterval = 100; // ms: the routes list's pace within the poll
    static constexpr int frameWatchInterval = 500; // ms: the timer's pace while the window's frames drive the poll
    int tickCount = 0; // message thread
    juce::uint32 lastPoll = 0; // message thread
    juce::uint32 lastFrame = 0; // message thread: when the window last reported a frame
    int refreshedPart = -1, refreshedFirmware = 0; // message thread: what the controls showed at their last refresh
    juce::uint32 refreshedChangeCount = 0; // message thread: the part's change count read before that refresh
    juce::uint32 lastRoutesPoll = 0; // message thread: when the routes list was last polled
    std::vector<bool> tabDots; // message thread: whether each tab showed its route dot at the last check
    std::vector<int> tabDotInputs; // message thread: the routes' destinations and the tabs' selection at that check

    juce::TextButton partAButton { "A" }, partBButton { "B" }, editorButton { "EDITOR" },
        librarianButton { "LIBRARIAN" }, setupButton { "SETUP" }, advancedButton { "ADVANCED" },
        loadButton { "Load" }, saveButton { "Save" }, initButton { "Init" }, sendButton { "Send" },
        fetchButton { "Fetch" }, randButton { "Rand" };
    ui::TextField nameEditor;
    bool nameEdited = false; // message thread: the user typed in nameEditor since it was set
    juce::Label statusLabel;

    std::unique_ptr<ClipDialog> clipOverlay;
    std::unique_ptr<SetupDialog> setupOverlay;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<VersionHotspot> versionHotspot;
    std::unique_ptr<juce::FileChooser> fileChooser; // the running Load or Save dialog
    juce::ComponentBoundsConstrainer constrainer;
    const float defaultScale = 0.85f;

    // Last, so that it is gone before anything the poll reads.
    juce::VBlankAttachment frames; // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SorvaneEditor)
};
