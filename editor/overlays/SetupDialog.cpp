/*
 * Shows the MIDI, firmware and clipboard settings and writes each change straight to the
 * processor, so there is no apply step and closing discards nothing. The constructor first fills
 * the controls from the processor and then attaches the handlers, which keeps opening the dialog
 * from counting as an edit. The port boxes work on device lists taken at construction, and their
 * item ids are turned back into device identifiers by position. Export, import and reset work on
 * the shared clipboard library and hold on to it themselves, because their file and message boxes
 * can finish later.
 */
#include "overlays/SetupDialog.h"

#include "Dialogs.h"
#include "LibraryChanges.h"
#include "SorvaneProcessor.h"
#include "ui/Palette.h"

namespace
{
    struct Caption
    {
        const char* text;
        int offset; // from the panel's top; the control beside it sits at the same height
        bool heading;
    };

    // The constructor takes the boxes' accessible titles from entries 2 to 6, so a caption
    // inserted or moved here must be followed there. The offsets also have to match the control
    // positions in resized().
    constexpr Caption captions[] {
        { "SETUP", 10, true },
        { "MICROMONSTA 2", 44, true },
        { "Send NRPN through", 72, false },
        { "MIDI input port", 104, false },
        { "MIDI output port", 136, false },
        { "MIDI base channel", 168, false },
        { "MM2 firmware", 200, false },
        { "CLIPBOARDS", 300, true },
    };

    constexpr auto panelWidth = 520;
    constexpr auto panelHeight = 470;

    const char* const noteText = "SysEx (Send, Fetch, librarian) uses the USB port. Part B listens on the base channel + 1. "
                                 "Clipboards are shared by every instance; export them to back up or to bring in a "
                                 "harlowen-clipboards.json file.";
} // namespace

SetupDialog::SetupDialog (SorvaneProcessor& p, std::function<void()> close)
    : processor (p),
      onClose (std::move (close)),
      inputDevices (p.getMidiInputDevices()),
      outputDevices (p.getMidiOutputDevices())
{
    routeBox.addItem ("Host (plugin MIDI output)", 1);
    routeBox.addItem ("Direct USB port", 2);
    // The item ids are the stored route plus 1, because a combo box uses id 0 for "nothing
    // selected". Route 1 is therefore item 2, the direct USB port.
    routeBox.setSelectedId (processor.midiRoute.load() + 1, juce::dontSendNotification);

    fillPortBox (inputBox, inputDevices, processor.inputDeviceId.get());
    fillPortBox (outputBox, outputDevices, processor.outputDeviceId.get());

    for (int channel = 1; channel <= 16; ++channel)
        channelBox.addItem (juce::String (channel), channel);

    // The channel is stored from 0 and shown from 1: a stored 9 selects "10".
    channelBox.setSelectedId (processor.baseChannel.load() + 1, juce::dontSendNotification);

    firmwareBox.addItem ("3 (current)", 3);
    firmwareBox.addItem ("2 (before 2026)", 2);
    firmwareBox.setTooltip ("Detected automatically when a program is fetched from the synth");
    // Here the item ids are the version numbers themselves, so they need no conversion in either
    // direction.
    firmwareBox.setSelectedId (processor.firmwareVersion.load(), juce::dontSendNotification);

    forwardToggle.setButtonText ("Forward the track's notes to the USB port (Direct mode)");
    forwardToggle.setToggleState (processor.forwardToUsb.load(), juce::dontSendNotification);
    // Forwarding applies to the direct route only. Under the other route the toggle is greyed out
    // but keeps its value.
    forwardToggle.setEnabled (processor.midiRoute.load() == 1);

    sendOnOpenToggle.setButtonText ("Send both parts to the synth when the project opens");
    sendOnOpenToggle.setToggleState (processor.pushOnLoad.load(), juce::dontSendNotification);

    // Screen readers announce each box by the caption drawn beside it.
    routeBox.setTitle (captions[2].text);
    inputBox.setTitle (captions[3].text);
    outputBox.setTitle (captions[4].text);
    channelBox.setTitle (captions[5].text);
    firmwareBox.setTitle (captions[6].text);

    // A control left out of this list is never shown, even if resized() places it.
    for (auto* child : std::initializer_list<juce::Component*> { &routeBox, &inputBox, &outputBox, &channelBox, &firmwareBox, &forwardToggle, &sendOnOpenToggle, &exportButton, &importButton, &resetButton, &closeButton })
        addAndMakeVisible (child);

    // The toggle's state depends on the route, so it is updated here as well as at construction.
    routeBox.onChange = [this]
    {
        const auto route = routeBox.getSelectedId() - 1;
        processor.midiRoute = route;
        forwardToggle.setEnabled (route == 1);
    };

    inputBox.onChange = [this]
    {
        portsChanged();
    };
    outputBox.onChange = [this]
    {
        portsChanged();
    };
    channelBox.onChange = [this]
    {
        processor.baseChannel = channelBox.getSelectedId() - 1;
    };
    firmwareBox.onChange = [this]
    {
        processor.setFirmwareVersion (firmwareBox.getSelectedId());
    };
    forwardToggle.onClick = [this]
    {
        processor.forwardToUsb = forwardToggle.getToggleState();
    };
    sendOnOpenToggle.onClick = [this]
    {
        processor.pushOnLoad = sendOnOpenToggle.getToggleState();
    };
    exportButton.onClick = [this]
    {
        exportClipboards();
    };
    importButton.onClick = [this]
    {
        importClipboards();
    };
    resetButton.onClick = [this]
    {
        resetClipboards();
    };
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
}

SetupDialog::~SetupDialog() = default;

//==============================================================================
void SetupDialog::fillPortBox (juce::ComboBox& box, const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& storedId)
{
    box.clear (juce::dontSendNotification);
    box.addItem (autoPortText, 1);
    box.addItem (noPortText, 2);

    auto selected = storedId == noPortId ? 2 : 1;

    for (int i = 0; i < devices.size(); ++i)
    {
        box.addItem (devices[i].name, i + 3);

        if (devices[i].identifier == storedId)
            selected = i + 3;
    }

    box.setSelectedId (selected, juce::dontSendNotification);
}

// The reverse of fillPortBox(), and it needs the same device list the box was filled from. Item 5
// gives devices[2]; item 2 gives noPortId; "Auto" gives a default-constructed string.
juce::String SetupDialog::selectedPortId (const juce::ComboBox& box, const juce::Array<juce::MidiDeviceInfo>& devices)
{
    const auto id = box.getSelectedId();

    if (id == 2)
        return noPortId;

    if (id >= 3 && id - 3 < devices.size())
        return devices[id - 3].identifier;

    return {};
}

void SetupDialog::portsChanged()
{
    // Both are re-read whichever changed: an absent device shown as "Auto" becomes automatic here.
    processor.setUsbPorts (selectedPortId (inputBox, inputDevices), selectedPortId (outputBox, outputDevices));
}

//==============================================================================
void SetupDialog::exportClipboards()
{
    const auto proposed = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (exportFileName);

    Dialogs::chooseFileToSave (chooser, exportTitle, proposed, "*.json", [library = processor.library] (const juce::File& file)
                               {
                                   // replaceWithText writes a hidden file beside the target and then swaps it in,
                                   // so a failed write leaves any earlier export whole.
                                   if (! file.replaceWithText (library->clipboardsToJson(), false, false, "\r\n"))
                                       Dialogs::notify (exportTitle, couldNotWrite + file.getFullPathName(), juce::MessageBoxIconType::WarningIcon);
                               });
}

void SetupDialog::importClipboards()
{
    Dialogs::chooseFileToOpen (chooser, importTitle, "*.json", [library = processor.library] (const juce::File& file)
                               {
                                   // A path without a file ends quietly, with no message.
                                   if (! file.existsAsFile())
                                       return;

                                   // Tried on a copy first, so that a file that isn't one is told at once.
                                   const auto text = file.getSize() <= (juce::int64) maxClipboardsJsonBytes ? file.loadFileAsString() : juce::String();
                                   auto tried = defaultClipboards();

                                   // The tried copy only answers whether the text can be applied,
                                   // and is then dropped. The library gets the text itself, so the
                                   // import is worked out against the clipboards it holds when the
                                   // change is made.
                                   if (applyClipboardsJson (text, tried))
                                       library->change (LibraryChanges::importClipboards (text));
                                   else
                                       Dialogs::notify (importTitle, notClipboardsFile + file.getFileName(), juce::MessageBoxIconType::WarningIcon);
                               });
}

// Nothing is changed here directly: the reset is passed to the question box as its callback.
void SetupDialog::resetClipboards()
{
    // The box may outlive this overlay and even this instance; the shared library does not.
    Dialogs::confirm (
        resetTitle, resetQuestion, [library = processor.library]
        {
            library->change (LibraryChanges::resetClipboards());
        },
        juce::MessageBoxIconType::WarningIcon);
}

//==============================================================================
juce::Rectangle<int> SetupDialog::panelBounds() const
{
    return { getWidth() / 2 - panelWidth / 2, getHeight() / 2 - panelHeight / 2, panelWidth, panelHeight };
}

// Only a press outside the panel closes. One on the bare panel, for instance on a caption, is
// ignored.
void SetupDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! panelBounds().contains (event.getPosition()) && onClose)
        onClose();
}

void SetupDialog::drawLabel (juce::Graphics& g, const juce::String& text, int offset, bool heading) const
{
    const auto panel = panelBounds();
    g.setColour (juce::Colour (heading ? Palette::textPrimary : Palette::textSecondary));
    g.setFont (juce::Font (heading ? 15.0f : 14.0f, heading ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, panel.getX() + 20, panel.getY() + offset, 200, 24, juce::Justification::centredLeft, true);
}

// Draws the dimming, the panel and the texts only. The controls are child components, which JUCE
// paints afterwards, on top.
void SetupDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x8c000000));

    const auto panel = panelBounds().toFloat();
    g.setColour (juce::Colour (Palette::panelBackground));
    g.fillRoundedRectangle (panel, 6.0f);
    g.setColour (juce::Colour (Palette::outline));
    g.drawRoundedRectangle (panel, 6.0f, 1.0f);

    for (const auto& caption : captions)
        drawLabel (g, caption.text, caption.offset, caption.heading);

    const auto area = panelBounds();
    g.setColour (juce::Colour (Palette::textSecondary));
    g.setFont (juce::Font (13.5f, juce::Font::plain));
    // The note takes up to four lines between offsets 324 and 390, just above the clipboard
    // buttons at 396.
    g.drawFittedText (noteText, area.getX() + 20, area.getY() + 324, 480, 66, juce::Justification::topLeft, 4, 0.0f);
}

// Positions count from the centre. The panel's top is 235 above it, so c - 163 is offset 72, where
// the caption of the route box is drawn; the next four boxes follow in steps of 32, like their
// captions. When panelHeight changes, these numbers have to be worked out again.
void SetupDialog::resized()
{
    const auto a = getWidth() / 2;
    const auto c = getHeight() / 2;

    routeBox.setBounds (a - 60, c - 163, 300, 24);
    inputBox.setBounds (a - 60, c - 131, 300, 24);
    outputBox.setBounds (a - 60, c - 99, 300, 24);
    channelBox.setBounds (a - 60, c - 67, 80, 24);
    firmwareBox.setBounds (a - 60, c - 35, 180, 24);
    forwardToggle.setBounds (a - 244, c - 1, 488, 24);
    sendOnOpenToggle.setBounds (a - 244, c + 27, 488, 24);
    exportButton.setBounds (a - 240, c + 161, 100, 26);
    importButton.setBounds (a - 132, c + 161, 100, 26);
    resetButton.setBounds (a - 24, c + 161, 100, 26);
    // Ends 20 pixels inside the panel's right edge and 10 above its bottom.
    closeButton.setBounds (a + 160, c + 199, 80, 26);
}
