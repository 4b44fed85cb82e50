#pragma once

#include "ui/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

class SorvaneProcessor;
struct ClipSection;
struct ClipSlot;

/**
    The Clipboard overlay of one section instance: eight named slots shared by every instance of the plug-in.

    Save stores the current part's values of the instance into a slot, Load puts a slot's values back, by position
    in the section's id list; both then ask to be closed. Renaming commits on focus loss and Return. Message thread.
*/
class ClipDialog : public juce::Component
{
public:
    ClipDialog (SorvaneProcessor&, const juce::String& sectionKey, int instance, std::function<void()> onClose);
    ~ClipDialog() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int maxNameLength = 24;
    inline static const juce::String loadText { "Load" };
    inline static const juce::String saveText { "Save" };

private:
    struct ClipRow
    {
        ui::TextField name;
        juce::TextButton load { loadText }, save { saveText };
    };

    void refresh();
    void saveSlot (int slot);
    void loadSlot (int slot);
    void renameSlot (int slot);

    /** The slot as the library holds it now, or nullptr. Looked up on every use: a clipboards reset in another
        instance replaces the sets while this overlay is open. */
    const ClipSlot* findSlot (int slot) const;

    /** The parameter ids of the dialog's instance; empty for a key or instance the table doesn't have. */
    const std::vector<const char*>& instanceIds() const;

    juce::Rectangle<int> panelBounds() const;

    SorvaneProcessor& processor;
    juce::String sectionKey;
    int instance;
    const ClipSection* section;
    std::array<ClipRow, 8> rows;
    std::function<void()> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipDialog)
};
