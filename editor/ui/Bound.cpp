/*
 * Passes each read and write straight to the processor under its current part, so a control
 * follows a switch of part without being told.
 */
#include "ui/Bound.h"

#include "SorvaneProcessor.h"

namespace ui
{
    Bound::Bound (SorvaneProcessor& p, int index)
        : processor (p), paramIndex (index)
    {
    }

    const ParamDef& Bound::def() const
    {
        return paramDefs()[(size_t) paramIndex];
    }

    int Bound::currentValue() const
    {
        return processor.getParam (processor.currentPart, paramIndex);
    }

    void Bound::setValue (int value)
    {
        processor.setParam (processor.currentPart, paramIndex, value);
    }

    std::optional<int> Bound::changedValue (int& last) const
    {
        const auto v = currentValue();

        // The caller owns last, so two controls on one parameter each see the change.
        if (v == last)
            return {};

        last = v;
        return v;
    }
} // namespace ui
