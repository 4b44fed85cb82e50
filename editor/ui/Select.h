#pragma once

#include "ui/Bound.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /**
        A caption and a combo box, for long choice lists and numeric ranges. On firmware 2 the values that
        firmware can't hold are disabled. Message thread only.
    */
    class Select : public juce::Component,
                   public Bound
    {
    public:
        /** labelPercent: share of the width, in percent, for the caption on the left; 0 for none. */
        Select (SorvaneProcessor& processor, const juce::String& paramId, int labelPercent = 0);
        ~Select() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        void refresh() override;

        juce::String label;
        juce::ComboBox box;
        int labelPercent;

    private:
        int selectedId();
        void selectChangeHandler();
        void enableItemsFor (int firmware);

        int lastFirmware = 0;
        int shownId = 0; // the item this select last showed or wrote; the box differs from it after a pick

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Select)
    };
} // namespace ui
