#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace mmod
{
    /** The horizontal bipolar control of one route's amount, -99 to +99, in a row of the routes list. Message
        thread only. */
    class AmountBar : public juce::Component,
                      public juce::SettableTooltipClient
    {
    public:
        AmountBar();
        ~AmountBar() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;

        /** Clamps, and when the amount changed repaints and tells onChange. */
        void setAmount (int newAmount);

        /** Shows an amount without telling anyone: a row showing its route. */
        void setAmountSilently (int newAmount);

        int getAmount() const { return amount; }

        std::function<void (int)> onChange; // called with the new amount after a user change
        juce::uint32 barColour = 0xffffffff; // the route's source colour

    private:
        int amount = 0; // always within -99..99
        int dragStartAmount = 0; // amount at the last mouse down

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmountBar)
    };
} // namespace mmod
