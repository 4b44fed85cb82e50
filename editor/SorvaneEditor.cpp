#include "SorvaneEditor.h"

#include "Dialogs.h"
#include "EditorSizeRule.h"
#include "EditorTexts.h"
#include "Look.h"
#include "SorvaneProcessor.h"
#include "StatusLine.h"
#include "librarian/LibrarianView.h"
#include "mmod/RingOverlay.h"
#include "mmod/RoutesView.h"
#include "overlays/AboutOverlay.h"
#include "overlays/ClipDialog.h"
#include "overlays/SetupDialog.h"
#include "overlays/VersionHotspot.h"
#include "ui/Bound.h"
#include "ui/Palette.h"
#include "ui/Section.h"
#include "ui/TabButton.h"

SorvaneEditor::SorvaneEditor (SorvaneProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    if (&getLookAndFeel() != &getSharedLook())
        setLookAndFeel (&getSharedLook());

    addAndMakeVisible (root);
    root.setBounds (0, 0, EditorSizeRule::designWidth, EditorSizeRule::designHeight);
    root.addAndMakeVisible (page);
    page.setBounds (0, EditorSizeRule::headerHeight, EditorSizeRule::designWidth, EditorSizeRule::designHeight - EditorSizeRule::headerHeight);

    librarian = std::make_unique<LibrarianView> (processor);
    root.addChildComponent (*librarian);
    librarian->setBounds (12, 52, 1256, 730);

    const std::pair<juce::TextButton*, juce::Rectangle<int>> headerButtons[] {
        { &partAButton, { 760, 12, 32, 26 } },
        { &partBButton, { 796, 12, 32, 26 } },
        { &editorButton, { 846, 12, 92, 26 } },
        { &librarianButton, { 942, 12, 112, 26 } },
        { &setupButton, { 1176, 12, 92, 26 } },
    };

    for (auto& [button, area] : headerButtons)
    {
        root.addAndMakeVisible (*button);
        button->setBounds (area);
    }

    partAButton.setTooltip (EditorTexts::partATooltip);
    partBButton.setTooltip (EditorTexts::partBTooltip);

    partAButton.onClick = [this]
    {
        selectPart (0);
    };
    partBButton.onClick = [this]
    {
        selectPart (1);
    };
    editorButton.onClick = [this]
    {
        showLibrarian (false);
    };
    librarianButton.onClick = [this]
    {
        showLibrarian (true);
    };
    setupButton.onClick = [this]
    {
        onSetupClicked();
    };

    statusLabel.setFont (juce::Font (14.5f, juce::Font::plain));
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::textSecondary));
    statusLabel.setJustificationType (juce::Justification::centredRight);
    root.addAndMakeVisible (statusLabel);
    statusLabel.setBounds (440, 12, 310, 26);

    versionHotspot = std::make_unique<VersionHotspot>();
    versionHotspot->onClick = [this]
    {
        onAboutClicked();
    };
    root.addAndMakeVisible (*versionHotspot);
    versionHotspot->setBounds (136, 10, 300, 30);

    buildLayout();
    applyFirmwareLayout();

    setConstrainer (&constrainer);
    setResizable (true, true);
    setAdvancedVisible (processor.advancedShown.load(), juce::roundToInt (defaultScale * (float) EditorSizeRule::designWidth));

    processor.changes.addChangeListener (this);

    showLibrarian (false);
    selectPart (processor.currentPart.load());

    // One poll for the whole window, since every timer wakes the process on its own: the modulation views are
    // polled from it.
    if (ringOverlay != nullptr)
        ringOverlay->setPolledByOwner();

    if (routesView != nullptr)
        routesView->setPolledByOwner();

    startTimer (pollInterval);
    frames = juce::VBlankAttachment (this, [this]
                                     {
                                         frameCallback();
                                     });
}

SorvaneEditor::~SorvaneEditor()
{
    processor.changes.removeChangeListener (this);
    processor.setLibrarianShown (false);
    setLookAndFeel (nullptr);
}

//==============================================================================
void SorvaneEditor::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (Palette::windowTop), 0.0f, juce::Colour (Palette::inkDark), (float) getHeight()));
    g.fillAll();

    g.addTransform (juce::AffineTransform::scale ((float) getWidth() / (float) EditorSizeRule::designWidth));

    g.setColour (juce::Colour (Palette::textPrimary));
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    g.drawText (EditorTexts::title, juce::Rectangle<int> (14, 10, 130, 30), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (Palette::textSecondary));
    g.setFont (juce::Font (15.0f, juce::Font::plain));
    g.drawText (EditorTexts::subtitleStart + JucePlugin_VersionString + EditorTexts::firmwarePrefix + juce::String (processor.firmwareVersion.load()),
                juce::Rectangle<int> (136, 10, 420, 30),
                juce::Justification::centredLeft,
                true);
}

void SorvaneEditor::resized()
{
    // A window that has no width yet (some hosts size it in two steps) must not collapse the root to a point:
    // a scale of 0 cannot be inverted, and JUCE inverts it for every mouse event.
    if (getWidth() <= 0)
        return;

    const auto scale = (float) getWidth() / (float) EditorSizeRule::designWidth;
    root.setTransform (juce::AffineTransform::scale (scale, scale));
}

//==============================================================================
void SorvaneEditor::selectPart (int part)
{
    processor.currentPart = part;
    partAButton.setToggleState (part == 0, juce::dontSendNotification);
    partBButton.setToggleState (part == 1, juce::dontSendNotification);

    partAButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::partA));
    partBButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::partB));
    const auto partColour = juce::Colour (part == 0 ? Palette::partA : Palette::partB);

    for (auto* button : { &editorButton, &librarianButton, &advancedButton })
        button->setColour (juce::TextButton::buttonOnColourId, partColour);

    refreshAll();
    root.repaint();
}

void SorvaneEditor::refreshAll()
{
    for (auto* widget : boundWidgets)
    {
        widget->refresh();

        if (auto* component = dynamic_cast<juce::Component*> (widget))
            component->repaint();
    }

    refreshName();
    updateStatus();
}

bool SorvaneEditor::nameIsBeingEdited() const
{
    return nameEditor.hasKeyboardFocus (true);
}

void SorvaneEditor::refreshName()
{
    if (nameIsBeingEdited())
        return;

    nameEditor.setText (processor.getPartName (processor.currentPart.load()), juce::dontSendNotification);
    nameEdited = false;
}

void SorvaneEditor::showLibrarian (bool show)
{
    processor.setLibrarianShown (show);
    page.setVisible (! show);
    librarian->setVisible (show);
    partAButton.setVisible (! show);
    partBButton.setVisible (! show);
    editorButton.setToggleState (! show, juce::dontSendNotification);
    librarianButton.setToggleState (show, juce::dontSendNotification);

    // The librarian page keeps the window as it is; back on the editor page the advanced panel gets its height
    // for the firmware the synth has now, only if that changed meanwhile: re-applying the size rule otherwise
    // would undo a size the user gave the window.
    if (! show && processor.advancedShown.load() && getWidth() > 0 && contentHeight() != sizedContentHeight)
        setAdvancedVisible (true, 0);
}

int SorvaneEditor::contentHeight() const
{
    return EditorSizeRule::contentHeight (processor.advancedShown.load(), processor.firmwareVersion.load());
}

void SorvaneEditor::setAdvancedVisible (bool shown, int width)
{
    processor.advancedShown = shown;
    advancedPanel.setVisible (shown);
    advancedButton.setToggleState (shown, juce::dontSendNotification);

    const auto& text = shown ? EditorTexts::hideAdvanced : EditorTexts::advanced;

    if (advancedButton.getButtonText() != text)
        advancedButton.setButtonText (text);

    const auto d = contentHeight();
    sizedContentHeight = d;
    librarian->setBounds (12, 52, 1256, d - 64);
    layOutOverlays();
    EditorSizeRule::applyLimits (constrainer, d);

    auto w = width > 0 ? width : getWidth();

    if (w <= 0)
        w = juce::roundToInt (defaultScale * (float) EditorSizeRule::designWidth);

    const auto size = EditorSizeRule::windowSize (w, d, EditorSizeRule::primaryUserAreaHeight());
    setBounds (getX(), getY(), size.getWidth(), size.getHeight());
    root.repaint();
}

void SorvaneEditor::applyFirmwareLayout()
{
    const auto firmware = processor.firmwareVersion.load();
    shownFirmware = firmware;

    for (auto* component : fw3Widgets)
        component->setVisible (firmware != 2);

    for (auto* component : fw2Widgets)
        component->setVisible (firmware == 2);

    if (firmware == 2 && stepTab != nullptr && stepTab->selected && lagTab != nullptr && lagTab->onClick)
        lagTab->onClick (0);

    if (routesView != nullptr)
        routesView->rebuild();

    if (ringOverlay != nullptr)
        ringOverlay->repaint();

    if (processor.advancedShown.load() && ! processor.isLibrarianShown())
        setAdvancedVisible (true, 0);

    repaint();
}

void SorvaneEditor::updateStatus()
{
    StatusLine line;
    line.midiRoute = processor.midiRoute.load();
    line.hasUsbOutput = processor.hasUsbOutput();
    line.outputPortName = line.hasUsbOutput ? processor.getOutputPortName() : juce::String();
    line.baseChannel = processor.baseChannel.load();
    line.statusText = processor.getStatusText();

    const auto text = line.text();
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setTooltip (text);
    tips.tooltipChanged();

    const auto canSend = processor.canSendSysEx();
    sendButton.setEnabled (canSend);
    fetchButton.setEnabled (canSend);
}

//==============================================================================
void SorvaneEditor::frameCallback()
{
    // The window wakes the process at every frame of its display to paint what changed, so the poll rides on those
    // wake-ups rather than adding its own: it runs on the last frame before 40 ms would have passed since the
    // last poll. The timer then only watches that frames keep coming.
    const auto now = juce::Time::getMillisecondCounter();
    const auto frameLength = now - lastFrame;
    lastFrame = now;

    if (getTimerInterval() != frameWatchInterval)
        startTimer (frameWatchInterval);

    if (now - lastPoll + frameLength > (juce::uint32) pollInterval)
        poll();
}

void SorvaneEditor::timerCallback()
{
    // Without frames (a window not shown yet, or a window system that never reports one) the timer polls.
    if (juce::Time::getMillisecondCounter() - lastFrame <= (juce::uint32) (2 * pollInterval))
        return;

    if (getTimerInterval() != pollInterval)
        startTimer (pollInterval);

    poll();
}

void SorvaneEditor::poll()
{
    const auto now = juce::Time::getMillisecondCounter();
    lastPoll = now;

    if (processor.firmwareVersion.load() != shownFirmware)
        applyFirmwareLayout();

    // Reading every control's parameter costs more than all the rest of the poll, so the controls are read only
    // when a parameter of the shown part, the part or the firmware changed since they last were.
    const auto part = processor.currentPart.load();
    const auto changeCount = processor.partChangeCount (part);

    if (part != refreshedPart || changeCount != refreshedChangeCount || shownFirmware != refreshedFirmware)
    {
        refreshedPart = part;
        refreshedChangeCount = changeCount;
        refreshedFirmware = shownFirmware;

        for (auto* widget : boundWidgets)
            widget->refresh();
    }

    if (ringOverlay != nullptr)
        ringOverlay->poll();

    // The routes list keeps its own pace: polled on the tick before 100 ms would have passed since the last poll.
    if (routesView != nullptr && now - lastRoutesPoll + (juce::uint32) pollInterval > (juce::uint32) routesPollInterval)
    {
        lastRoutesPoll = now;
        routesView->poll();
    }

    // Route dots follow the matrix at a fifth of the poll's rate; a tab whose dot stays as it is isn't repainted,
    // so an idle editor paints nothing.
    if (++tickCount % 5 == 0)
    {
        // A dot follows only the routes' destinations and whether its tab is selected: while neither changed, no
        // tab's page needs looking through.
        std::vector<int> inputs;

        for (const auto& route : processor.activeRoutes (processor.currentPart.load()))
            inputs.push_back (route.destination);

        for (auto* tab : tabButtons)
            inputs.push_back (tab->selected ? -1 : -2);

        if (inputs != tabDotInputs)
        {
            tabDotInputs = std::move (inputs);
            tabDots.resize (tabButtons.size(), false);

            for (size_t i = 0; i < tabButtons.size(); ++i)
            {
                const auto dot = ! tabButtons[i]->selected && tabButtons[i]->pageIsModulated();

                if (dot != tabDots[i])
                {
                    tabDots[i] = dot;
                    tabButtons[i]->repaint();
                }
            }
        }
    }
}

void SorvaneEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshName();
    updateStatus();
}

//==============================================================================
void SorvaneEditor::addModRoute (int source, int destination)
{
    if (! processor.isModSourceAllowed (source) || ! processor.isModDestinationAllowed (destination))
        return;

    if (processor.findOrAddRoute (processor.currentPart.load(), source, destination) < 0)
        Dialogs::notify (EditorTexts::matrixBoxTitle, EditorTexts::matrixFull (processor.firmwareVersion.load() == 2 ? 10 : 12), juce::MessageBoxIconType::WarningIcon);

    if (routesView != nullptr)
        routesView->rebuild();
}

void SorvaneEditor::showOverlay (juce::Component& overlay)
{
    root.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, root.getWidth(), sizedContentHeight);
}

void SorvaneEditor::layOutOverlays()
{
    // An overlay dims and blocks what the window shows and centres its panel there, so it follows every change
    // of the window's height (the advanced panel, the firmware).
    for (auto* overlay : std::initializer_list<juce::Component*> { setupOverlay.get(), clipOverlay.get(), aboutOverlay.get() })
        if (overlay != nullptr)
            overlay->setBounds (0, 0, root.getWidth(), sizedContentHeight);
}

std::function<void()> SorvaneEditor::closeOverlayAsync (Overlay which)
{
    // The overlay asks to close from inside one of its own event handlers, so it is destroyed later, and only
    // if the window is still open by then.
    return [self = SafePointer<SorvaneEditor> (this), which]
    {
        juce::MessageManager::callAsync ([self, which]
                                         {
                                             if (self == nullptr)
                                                 return;

                                             switch (which)
                                             {
                                                 case Overlay::setup:
                                                     self->setupOverlay.reset();
                                                     self->updateStatus();
                                                     break;
                                                 case Overlay::clip:
                                                     self->clipOverlay.reset();
                                                     break;
                                                 case Overlay::about:
                                                     self->aboutOverlay.reset();
                                                     break;
                                             }
                                         });
    };
}

void SorvaneEditor::onSetupClicked()
{
    setupOverlay = std::make_unique<SetupDialog> (processor, closeOverlayAsync (Overlay::setup));
    showOverlay (*setupOverlay);
}

void SorvaneEditor::openClipDialog (const juce::String& sectionKey, int instance)
{
    clipOverlay = std::make_unique<ClipDialog> (processor, sectionKey, instance, closeOverlayAsync (Overlay::clip));
    showOverlay (*clipOverlay);
}

void SorvaneEditor::onAboutClicked()
{
    aboutOverlay = std::make_unique<AboutOverlay> (closeOverlayAsync (Overlay::about));
    showOverlay (*aboutOverlay);
}
