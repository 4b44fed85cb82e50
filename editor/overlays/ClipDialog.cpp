/*
 * Shows the eight clipboard slots of one section and copies parameter values between them and the
 * processor's current part. The constructor finds the section, wires each row to its slot number
 * and fills the rows once through refresh(). Saving and renaming go to the shared library as
 * change requests, while loading is handed to the processor and may finish after the dialog has
 * closed. The slots are looked up in the library at each use, because other instances can change
 * them in the meantime.
 */
#include "overlays/ClipDialog.h"

#include "ClipSection.h"
#include "LibraryChanges.h"
#include "SorvaneProcessor.h"
#include "ui/Palette.h"

namespace
{
    constexpr auto panelWidth = 440;
    constexpr auto panelHeight = 340;
    constexpr auto rowPitch = 34;
} // namespace

ClipDialog::ClipDialog (SorvaneProcessor& p, const juce::String& key, int inst, std::function<void()> close)
    : processor (p), sectionKey (key), instance (inst), section (findClipSection (key)), onClose (std::move (close))
{
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        auto& row = rows[(size_t) i];
        row.name.setFont (juce::Font (15.0f, juce::Font::plain));
        row.name.setInputRestrictions (maxNameLength);
        row.name.onFocusLost = [this, i]
        {
            renameSlot (i);
        };
        // Return and focus loss run the same commit, so leaving the field after Return sends the
        // same name a second time.
        row.name.onReturnKey = row.name.onFocusLost;
        row.load.onClick = [this, i]
        {
            loadSlot (i);
        };
        row.save.onClick = [this, i]
        {
            saveSlot (i);
        };

        addAndMakeVisible (row.name);
        addAndMakeVisible (row.load);
        addAndMakeVisible (row.save);
    }

    refresh();
}

ClipDialog::~ClipDialog()
{
    // An editor that holds the focus loses it while the overlay is torn down; that must not rename a slot.
    for (auto& row : rows)
        row.name.onFocusLost = nullptr;
}

//==============================================================================
const std::vector<const char*>& ClipDialog::instanceIds() const
{
    static const std::vector<const char*> none;

    if (section == nullptr || instance < 0 || instance >= (int) section->instances.size())
        return none;

    return section->instances[(size_t) instance];
}

// The pointer leads into the library's own set. Use it at once and don't keep it across a library
// change.
const ClipSlot* ClipDialog::findSlot (int slot) const
{
    const auto& set = processor.library->clipboardsFor (sectionKey);
    return juce::isPositiveAndBelow (slot, (int) set.size()) ? &set[(size_t) slot] : nullptr;
}

void ClipDialog::refresh()
{
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        const auto* slot = findSlot (i);
        rows[(size_t) i].name.setText (slot != nullptr ? slot->name : juce::String(), juce::dontSendNotification);
        // A slot that was never filled can be named and saved to, but has nothing to load.
        rows[(size_t) i].load.setEnabled (slot != nullptr && ! slot->values.empty());
    }
}

// The values are stored without their ids, in the order of instanceIds(). That order is all
// loadSlot() has to match them up again, so reordering a section's id list changes what stored
// slots mean.
void ClipDialog::saveSlot (int i)
{
    if (findSlot (i) != nullptr)
    {
        // Read once, so that all values come from the same part.
        const int part = processor.currentPart;
        std::vector<int> values;

        for (const auto* id : instanceIds())
            values.push_back (processor.getParam (part, findParam (id)));

        processor.library->change (LibraryChanges::storeClipSlot (sectionKey, i, std::move (values)));
    }

    if (onClose)
        onClose();
}

void ClipDialog::loadSlot (int i)
{
    // What is applied is the slot as the settings file holds it, with what other processes stored: once the store
    // has looked, when this overlay may be closed.
    processor.afterLibraryLook ([&p = processor, key = sectionKey, ids = instanceIds(), i]
                                {
                                    const auto& slots = p.library->clipboardsFor (key);

                                    if (! juce::isPositiveAndBelow (i, (int) slots.size()))
                                        return;

                                    const auto& values = slots[(size_t) i].values;
                                    const int part = p.currentPart;

                                    // By position, not by id: a slot saved from oscillator 1 fits oscillator 3.
                                    // Whatever is left over on either side is ignored.
                                    for (size_t k = 0; k < ids.size() && k < values.size(); ++k)
                                        p.setParam (part, findParam (ids[k]), values[k]);
                                });

    if (onClose)
        onClose();
}

// Runs on every focus loss, whether or not the text was edited. A slot the library doesn't have is
// left alone.
void ClipDialog::renameSlot (int i)
{
    if (findSlot (i) != nullptr)
        processor.library->change (LibraryChanges::renameClipSlot (sectionKey, i, rows[(size_t) i].name.getText()));
}

//==============================================================================
juce::Rectangle<int> ClipDialog::panelBounds() const
{
    return { getWidth() / 2 - panelWidth / 2, getHeight() / 2 - panelHeight / 2, panelWidth, panelHeight };
}

// Buttons and name fields get their own presses, so what arrives here is the bare panel, which
// does nothing, or the dimmed area around it, which closes.
void ClipDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! panelBounds().contains (event.getPosition()) && onClose)
        onClose();
}

void ClipDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x8c000000));

    const auto panel = panelBounds();
    g.setColour (juce::Colour (Palette::panelBackground));
    g.fillRoundedRectangle (panel.toFloat(), 6.0f);
    g.setColour (juce::Colour (Palette::outline));
    g.drawRoundedRectangle (panel.toFloat(), 6.0f, 1.0f);

    const juce::String title = section != nullptr ? section->title : sectionKey;

    g.setColour (juce::Colour (Palette::textPrimary));
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawText (title.toUpperCase() + " PRESETS", panel.getX() + 16, panel.getY() + 10, 400, 22, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (Palette::textSecondary));
    g.setFont (juce::Font (14.0f, juce::Font::plain));

    // The instance counts from 0 and is shown from 1. A section with a single instance needs no
    // target line.
    if (section != nullptr && section->instances.size() > 1)
        g.drawText ("Target: " + title + " " + juce::String (instance + 1), panel.getX() + 16, panel.getY() + 32, 400, 18, juce::Justification::centredLeft, false);

    for (int i = 0; i < (int) rows.size(); ++i)
        g.drawText (juce::String (i + 1), panel.getX() + 12, panel.getY() + 60 + rowPitch * i, 20, 26, juce::Justification::centred, false);
}

void ClipDialog::resized()
{
    const auto w = getWidth();

    for (int i = 0; i < (int) rows.size(); ++i)
    {
        // The panel's top is at half the height minus 170, so the first row lies 60 below it,
        // level with the number paint() draws. The eighth row starts at 60 + 7 * 34 = 298 and ends
        // at 324 of the panel's 340.
        const auto y = getHeight() / 2 - 110 + rowPitch * i;
        auto& row = rows[(size_t) i];
        row.name.setBounds (w / 2 - 182, y, 252, 26);
        row.load.setBounds (w / 2 + 78, y, 60, 26);
        row.save.setBounds (w / 2 + 144, y, 60, 26);
    }
}
