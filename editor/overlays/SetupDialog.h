#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class SorvaneProcessor;

/**
    The Setup overlay: route, USB ports, channel, firmware, forwarding, send-on-open and the clipboards file.

    Every change reaches the processor at once; there is no OK or Cancel. It dims the whole editor, draws a
    centred panel, and asks to be closed (onClose) by its Close button or a press outside the panel. Message thread.
*/
class SetupDialog : public juce::Component
{
public:
    SetupDialog (SorvaneProcessor&, std::function<void()> onClose);
    ~SetupDialog() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Fills a port box with "Auto", "None" and the devices, and selects the stored choice without notifying.
        A stored device that is not present shows as "Auto". */
    static void fillPortBox (juce::ComboBox& box, const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& storedId);

    /** The choice to store for the box's selection: "none", a device identifier, or empty for automatic. */
    static juce::String selectedPortId (const juce::ComboBox& box, const juce::Array<juce::MidiDeviceInfo>& devices);

    inline static const juce::String autoPortText { "Auto (MicroMonsta)" };
    inline static const juce::String noPortText { "None" };
    inline static const juce::String noPortId { "none" };
    inline static const juce::String exportTitle { "Export clipboards" };
    inline static const juce::String importTitle { "Import clipboards" };
    inline static const juce::String resetTitle { "Reset clipboards" };
    inline static const juce::String resetQuestion { "Are you sure you want to reset all clipboards? This action cannot be undone." };
    inline static const juce::String notClipboardsFile { "Not a clipboards file: " };
    inline static const juce::String couldNotWrite { "Could not write " };
    inline static const juce::String exportFileName { "harlowen-clipboards.json" };

private:
    juce::Rectangle<int> panelBounds() const;
    void drawLabel (juce::Graphics&, const juce::String& text, int offset, bool heading) const;
    void portsChanged();
    void exportClipboards();
    void importClipboards();
    void resetClipboards();

    SorvaneProcessor& processor;
    std::function<void()> onClose;

    // Taken once when the overlay opens: the boxes show the devices present then.
    juce::Array<juce::MidiDeviceInfo> inputDevices, outputDevices;

    juce::ComboBox routeBox, inputBox, outputBox, channelBox, firmwareBox;
    juce::ToggleButton forwardToggle, sendOnOpenToggle;
    juce::TextButton exportButton { "Export..." }, importButton { "Import..." }, resetButton { "Reset..." }, closeButton { "Close" };

    // Last, so it goes first: closing the overlay closes a file dialog still open.
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetupDialog)
};
