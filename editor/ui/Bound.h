#pragma once

#include "ParamDef.h"

#include <juce_core/juce_core.h>

#include <optional>

class SorvaneProcessor;

namespace ui
{
    /**
        What every control bound to one synth parameter shares. The editor refreshes each of them every 40 ms;
        a control never listens to the processor otherwise. Every read and write goes to the part that is
        current at that moment, and every write is one complete host gesture. Message thread only.
    */
    class Bound
    {
    public:
        Bound (SorvaneProcessor& processor, int paramIndex);
        virtual ~Bound() = default;

        /** Re-reads the bound value and repaints only when it changed. */
        virtual void refresh() = 0;

        SorvaneProcessor& processor; // not owned; outlives the editor
        int paramIndex; // index into paramDefs()

    protected:
        const ParamDef& def() const;
        int lo() const { return def().rangeMin(); }
        int hi() const { return def().rangeMax(); }

        int currentValue() const;
        void setValue (int value);

        /** The current value when it differs from last (which then takes it), else nothing. */
        std::optional<int> changedValue (int& last) const;
    };
} // namespace ui
