#include "ui/Select.h"

#include "LegacyConversion.h"
#include "SorvaneProcessor.h"
#include "ui/Palette.h"

namespace ui
{
    Select::Select (SorvaneProcessor& p, const juce::String& paramId, int percent)
        : Bound (p, findParam (paramId.toRawUTF8())),
          label (juce::CharPointer_UTF8 (def().shortName)),
          labelPercent (percent)
    {
        if (const auto* choices = def().choices)
        {
            for (int i = 0; i < choices->size(); ++i)
                box.addItem (choices->text (i), i + 1);
        }
        else
        {
            const auto isDrive = juce::String (def().id) == "drv";

            for (int i = lo(); i <= hi(); ++i)
                box.addItem (isDrive && i == 0 ? juce::String ("Off") : juce::String (i - def().displayOffset), i - lo() + 1);
        }

        box.setTooltip (juce::CharPointer_UTF8 (def().name));
        box.onChange = [this]
        {
            selectChangeHandler();
        };
        addAndMakeVisible (box);
    }

    Select::~Select() = default;

    int Select::selectedId()
    {
        // The box keeps its selected id in this value, set at once by every pick; getSelectedId would look the
        // item up in the whole menu and compare its text, which the poll can't afford for every select.
        return box.getSelectedIdAsValue().getValue();
    }

    void Select::selectChangeHandler()
    {
        const auto selected = selectedId();

        // The poll writes a pick whose change is still on its way; writing it again when the change arrives
        // would be a second host gesture for one pick.
        if (selected == shownId)
            return;

        shownId = selected;

        // setParam clamps whatever the box holds.
        setValue (shownId - 1 + (def().choices != nullptr ? 0 : lo()));
    }

    void Select::refresh()
    {
        const int firmware = processor.firmwareVersion;

        if (firmware != lastFirmware)
        {
            lastFirmware = firmware;
            enableItemsFor (firmware);
        }

        // The box tells of a pick from its menu or the arrow keys through the message loop, so a pick may
        // still be on its way: showing the parameter now would put the old item back before the change
        // arrives, and the change would then write the old value. Such a pick is written first.
        selectChangeHandler();

        const auto selected = selectedId();
        const auto wanted = currentValue() - lo() + 1;

        // A refresh only shows the value; writing it back would be a host gesture nobody made.
        if (selected != wanted)
            box.setSelectedId (wanted, juce::dontSendNotification);

        shownId = wanted;
    }

    void Select::enableItemsFor (int firmware)
    {
        for (int i = lo(); i <= hi(); ++i)
            box.setItemEnabled (i - lo() + 1, firmware != 2 || isLegacyRepresentable (paramIndex, i));
    }

    void Select::resized()
    {
        const auto w = getWidth();
        const auto boxWidth = juce::jmin ((100 - labelPercent) * w / 100, w);
        box.setBounds (w - boxWidth, 0, boxWidth, getHeight());
    }

    void Select::paint (juce::Graphics& g)
    {
        if (labelPercent <= 0)
            return;

        g.setColour (juce::Colour (Palette::textSecondary));
        g.setFont (juce::Font (15.0f, juce::Font::plain));
        g.drawFittedText (label, 0, 0, labelPercent * getWidth() / 100 - 4, getHeight(), juce::Justification::centredLeft, 1, 0.8f);
    }
} // namespace ui
