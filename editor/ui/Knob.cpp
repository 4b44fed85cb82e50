/*
 * Turns mouse input into whole parameter values and draws the result as an arc with a label. A
 * drag begins in mouseDown, which loads dragValue from the processor; mouseDrag adds to that
 * fraction and writes when the rounded value differs. Showing a new value is left to refresh,
 * which notices the change, rebuilds the tooltip and repaints, while paint reads the processor
 * afresh. A dropped modulation source takes a separate path, to the nearest parent that is a
 * ModRouteAdder.
 */
#include "ui/Knob.h"

#include "ModMatrix.h"
#include "SorvaneProcessor.h"
#include "ui/EditorLinks.h"
#include "ui/KnobGeometry.h"
#include "ui/Palette.h"

#include <cmath>

namespace ui
{
    namespace
    {
        // Pixels of drag are worth this share of a range; ranges wider than 127 steps move no faster than 127.
        constexpr double dragSensitivity = 0.007;
        // A range of 0 to 127 moves 0.889 per pixel, about 143 pixels end to end; fine dragging
        // needs ten times as many.
        constexpr double fineDragSensitivity = 0.0007;
        constexpr int widestDragRange = 127;
    } // namespace

    Knob::Knob (SorvaneProcessor& p, const juce::String& paramId)
        : Bound (p, findParam (paramId.toRawUTF8()))
    {
    }

    Knob::~Knob() = default;

    void Knob::refresh()
    {
        // lastValue starts at -99999, far from ordinary values, so the first refresh also sets the
        // tooltip.
        if (const auto v = changedValue (lastValue))
        {
            setTooltip (juce::String (juce::CharPointer_UTF8 (def().name)) + ": " + def().valueText (*v));
            repaint();
        }
    }

    //==============================================================================
    void Knob::mouseEnter (const juce::MouseEvent&)
    {
        hover = true;
        repaint();
    }

    void Knob::mouseExit (const juce::MouseEvent&)
    {
        hover = false;
        repaint();
    }

    void Knob::mouseDown (const juce::MouseEvent& e)
    {
        if (e.mods.isRightButtonDown())
        {
            resetToDefault();
            return;
        }

        // The drag continues from this fraction rather than from the stored integer, because slow
        // movements are worth less than one step and would otherwise be rounded away.
        dragValue = (double) currentValue();
        lastMousePos = e.position;
        dragging = true;
        repaint();
    }

    void Knob::mouseDrag (const juce::MouseEvent& e)
    {
        // A right press resets without loading dragValue, so dragging on from it would write a
        // value left from an earlier drag.
        if (e.mods.isRightButtonDown())
            return;

        // Right and up both increase the value, since y grows downwards; moving 3 right and 2 up
        // counts as 5.
        const auto movement = (double) ((e.position.x - lastMousePos.x) - (e.position.y - lastMousePos.y));
        lastMousePos = e.position;

        // Read on every event. As movement is counted from the last event, pressing or releasing
        // the key mid-drag changes the speed without a jump.
        const auto fine = e.mods.isShiftDown() || e.mods.isCtrlDown();
        const auto sensitivity = fine ? fineDragSensitivity : dragSensitivity;

        // Kept clamped, so reversing after overshooting an end responds at once.
        dragValue = juce::jlimit ((double) lo(), (double) hi(), dragValue + movement * sensitivity * juce::jmin (hi() - lo(), widestDragRange));

        const auto v = (int) std::nearbyint (dragValue);

        // Each write is a whole host gesture, so movements that round to the same value send none.
        if (v != currentValue())
            setValue (v);
    }

    void Knob::mouseUp (const juce::MouseEvent&)
    {
        dragging = false;
        repaint();
    }

    void Knob::mouseDoubleClick (const juce::MouseEvent&)
    {
        resetToDefault();
    }

    void Knob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
    {
        const auto sum = wheel.deltaX + wheel.deltaY;

        // Trackpads and inertial scrolling send events whose deltas cancel out; they mean no step at all.
        if (sum == 0.0f)
            return;

        // Only the sign of the delta counts: each event moves one step, however large it is.
        setValue (juce::jlimit (lo(), hi(), currentValue() + (sum > 0.0f ? 1 : -1)));
    }

    void Knob::resetToDefault()
    {
        setValue (def().clamp (def().defaultValue));
    }

    //==============================================================================
    void Knob::paint (juce::Graphics& g)
    {
        const auto v = currentValue();
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();

        const auto r = knobRingRadius (*this);
        const auto centre = knobRingCentre (*this);
        const auto thickness = juce::jmax (r * 0.11f, 2.5f);
        // Half the stroke lies outside the path, so this inset puts its outer edge exactly on the
        // ring radius.
        const auto arcRadius = r - thickness * 0.5f;
        const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        const auto strokeArc = [&] (float from, float to, juce::Colour colour)
        {
            juce::Path arc;
            arc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, from, to, true);
            g.setColour (colour);
            g.strokePath (arc, stroke);
        };

        strokeArc (knobStartAngle, knobStartAngle + knobSweep, juce::Colour (Palette::outline));

        const auto live = hover || dragging;
        const auto start = valueArcStartAngle (*this);
        const auto angle = (float) normalisedParamValue (*this, v) * knobSweep + knobStartAngle;
        const auto valueColour = juce::Colour (Palette::valueColour);
        // Below the arc's start, as with negative values of a bipolar parameter, the angle is the
        // smaller one; ordering the two keeps the arc running clockwise.
        strokeArc (juce::jmin (angle, start), juce::jmax (angle, start), live ? valueColour.brighter (0.25f) : valueColour);

        const auto text = live ? def().valueText (v) : juce::String (juce::CharPointer_UTF8 (def().shortName)).toUpperCase();
        g.setColour (juce::Colour (live ? Palette::textPrimary : Palette::textSecondary));
        g.setFont (juce::Font (juce::jmin (w * 0.27f, 14.5f), live ? juce::Font::bold : juce::Font::plain));
        g.drawFittedText (text, juce::Rectangle<int> (0, (int) (h - 21.0f), (int) w, 21), juce::Justification::centred, 1, 0.8f);
    }

    void Knob::paintOverChildren (juce::Graphics& g)
    {
        if (! dropHighlight)
            return;

        // The outline is 2 pixels wide and centred 2 pixels out, which leaves a 1 pixel gap around
        // the dial.
        const auto radius = knobRingRadius (*this) + 2.0f;
        const auto centre = knobRingCentre (*this);
        g.setColour (juce::Colour (0xe6ffffff));
        g.drawEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, 2.0f);
    }

    //==============================================================================
    bool Knob::isInterestedInDragSource (const SourceDetails& details)
    {
        // A negative destination means the parameter cannot be modulated. The framework delivers
        // drops only after a yes here, so itemDropped can use the destination unchecked.
        return details.description.toString().startsWith (modDragPrefix) && modDestinationForParam (def().id) >= 0;
    }

    void Knob::itemDragEnter (const SourceDetails&)
    {
        dropHighlight = true;
        repaint();
    }

    void Knob::itemDragExit (const SourceDetails&)
    {
        dropHighlight = false;
        repaint();
    }

    void Knob::itemDropped (const SourceDetails& details)
    {
        dropHighlight = false;
        repaint();

        auto* adder = findParentComponentOfClass<ModRouteAdder>();

        if (adder == nullptr)
            return;

        // "mod:13" gives 13; text that is not a number gives 0, which the check below turns away.
        const auto source = details.description.toString().fromFirstOccurrenceOf (modDragPrefix, false, false).getIntValue();

        // Source 0 is "Off" and numbers past the list name nothing: either would leave a half-made route.
        if (source < 1 || source >= modSourceChoices().size())
            return;

        adder->addModRoute (source, modDestinationForParam (def().id));
    }
} // namespace ui
