/*
 * Draws modulation rings over the knobs and turns mouse gestures on them into parameter writes.
 * Painting, hit testing and change detection each rebuild the ring list from the processor's
 * routes and the targets' geometry, so they work from the same rules without a stored model.
 * Component listeners only set flags; poll() acts on them and compares the inputs with those of
 * the last look before it rebuilds anything. Mouse and highlight changes skip that comparison and
 * go straight to repaintChangedRings(), which compares the new rings with lastShown and requests a
 * repaint when they differ.
 */
#include "mmod/RingOverlay.h"

#include "ModAmount.h"
#include "ModMatrix.h"
#include "SorvaneProcessor.h"
#include "mmod/MenuShower.h"
#include "mmod/ModTexts.h"
#include "ui/DragDescriptions.h"
#include "ui/Palette.h"

namespace mmod
{
    namespace
    {
        constexpr float hitDistance = 4.0f; // how far off a ring's circle the mouse still takes it
        constexpr float firstRingGap = 4.0f; // from the dial to the innermost ring
        constexpr float ringSpacing = 4.5f;
        constexpr int labelHeight = 20;
        constexpr int labelRise = 26; // from the ring's top to the label's top

        enum MenuItem
        {
            // Numbering starts at 1 because a popup menu reports 0 when it is dismissed.
            invertItem = 1,
            setToZeroItem,
            removeItem
        };

        juce::Font labelFont() { return juce::Font (14.0f, juce::Font::bold); }

        juce::String labelText (const RingOverlay::Ring& ring)
        {
            return modSourceName (ring.source) + "  " + ModTexts::signedAmount (ring.amount);
        }

        // Centres the label over the ring. With a rise of 26 and a height of 20 its lower edge
        // ends 6 px above the ring's top. Both paint and areaOf use this box, so the repainted
        // area matches what is drawn.
        juce::Rectangle<float> labelBox (const RingOverlay::Ring& ring)
        {
            const auto w = std::ceil (labelFont().getStringWidthFloat (labelText (ring))) + 12.0f;
            return { ring.centre.x - w / 2.0f, ring.centre.y - ring.radius - (float) labelRise, w, (float) labelHeight };
        }

        juce::Path arc (const RingOverlay::Ring& ring, float from, float to)
        {
            juce::Path path;
            path.addCentredArc (ring.centre.x, ring.centre.y, ring.radius, ring.radius, 0.0f, from, to, true);
            return path;
        }
    } // namespace

    // Floats are compared exactly on purpose of the repaint test: the slightest change of angle,
    // radius or centre counts as a different ring.
    bool RingOverlay::Ring::operator== (const Ring& other) const
    {
        return slot == other.slot && source == other.source && amount == other.amount && centre == other.centre
               && radius == other.radius && valueAngle == other.valueAngle && startAngle == other.startAngle
               && endAngle == other.endAngle;
    }

    bool RingOverlay::ShownRing::operator== (const ShownRing& other) const
    {
        return ring == other.ring && dimmed == other.dimmed && emphasised == other.emphasised && labelled == other.labelled;
    }

    bool RingOverlay::Inputs::operator== (const Inputs& other) const
    {
        return part == other.part && changeCount == other.changeCount && firmware == other.firmware
               && modDrag == other.modDrag && shown == other.shown;
    }

    RingOverlay::RingOverlay (SorvaneProcessor& p) : processor (p)
    {
        // The overlay takes clicks itself, but only where hitTest agrees, and passes none to child
        // components.
        setInterceptsMouseClicks (true, false);
        watchGeometry();
        startTimer (40);
    }

    RingOverlay::~RingOverlay()
    {
        stopTimer();

        // Deleted components have already left the list through componentBeingDeleted, so the
        // pointers still here are alive.
        for (auto* component : watched)
            component->removeComponentListener (this);
    }

    void RingOverlay::addTarget (Target target)
    {
        targets.push_back (std::move (target));
        // Watches the new knob and its ancestors, and marks the geometry as changed so that the
        // next poll looks at the rings again.
        watchGeometry();
    }

    //==============================================================================
    void RingOverlay::watchGeometry()
    {
        geometryChanged = true;

        const auto watch = [this] (juce::Component* from)
        {
            for (auto* c = from; c != nullptr; c = c->getParentComponent())
            {
                // Goes on up the chain instead of stopping, because a component watched earlier
                // may since have gained a new, unwatched parent. Skipping known ones keeps each
                // component in the list once. A former ancestor stays in the list until it is
                // deleted, which costs no more than an extra look at the rings.
                if (std::find (watched.begin(), watched.end(), c) != watched.end())
                    continue;

                c->addComponentListener (this);
                watched.push_back (c);
            }
        };

        watch (this);

        for (const auto& target : targets)
            watch (target.knob);
    }

    // A hierarchy also changes while it is being deleted, when the components to watch may be gone: the watch
    // is renewed at the next poll.
    void RingOverlay::parentHierarchyChanged()
    {
        hierarchyChanged = true;
    }

    void RingOverlay::componentMovedOrResized (juce::Component&, bool, bool)
    {
        geometryChanged = true;
    }

    void RingOverlay::componentVisibilityChanged (juce::Component&)
    {
        geometryChanged = true;
    }

    void RingOverlay::componentParentHierarchyChanged (juce::Component&)
    {
        hierarchyChanged = true;
    }

    void RingOverlay::componentBeingDeleted (juce::Component& component)
    {
        // Drops the pointer while the component is still being torn down; otherwise the destructor
        // would later call into a deleted object.
        watched.erase (std::remove (watched.begin(), watched.end(), &component), watched.end());
        geometryChanged = true;
    }

    RingOverlay::Inputs RingOverlay::currentInputs() const
    {
        // The part is read once, so the change count belongs to the same part number that is
        // stored beside it.
        const auto part = processor.currentPart.load();
        return { part, processor.partChangeCount (part), processor.firmwareVersion.load(), isModDragActive(), isInShownWindow() };
    }

    void RingOverlay::setHighlightedSource (std::optional<int> source)
    {
        if (source == highlightedSource)
            return;

        highlightedSource = source;
        repaintChangedRings();
    }

    bool RingOverlay::isTargetVisible (const Target& target) const
    {
        if (! processor.isModDestinationAllowed (target.destination))
            return false;

        // Walks from the knob up to, but not including, the overlay's parent, since that component
        // holds the overlay as well. A target without a knob skips the loop and depends on its
        // destination alone.
        for (auto* c = target.knob; c != nullptr && c != getParentComponent(); c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        return true;
    }

    std::vector<RingOverlay::Ring> RingOverlay::collectRings() const
    {
        std::vector<Ring> rings;
        const auto routes = processor.activeRoutes (processor.currentPart.load());

        if (routes.empty())
            return rings;

        for (const auto& target : targets)
        {
            const auto modulated = std::any_of (routes.begin(), routes.end(), [&] (const ModRoute& route)
                                                {
                                                    return route.destination == target.destination;
                                                });

            // Tested before the geometry callbacks run, so targets without a route or out of sight
            // cost little.
            if (! modulated || ! isTargetVisible (target))
                continue;

            // A target without a knob has no coordinate space to convert from, so its centre is
            // taken as overlay coordinates already.
            const auto centre = target.knob != nullptr ? getLocalPoint (target.knob, target.centre()) : target.centre();
            const auto dialRadius = target.radius();
            const auto valueAngle = target.valueAngle();
            auto k = 0;

            for (const auto& route : routes)
            {
                if (route.destination != target.destination)
                    continue;

                // Counts only the routes that reach this target, so rings stack without gaps
                // whatever their slot numbers. On a dial of radius 20 the first three get radii
                // 24, 28.5 and 33.
                rings.push_back ({ route.slot,
                                   route.source,
                                   route.amount,
                                   centre,
                                   dialRadius + firstRingGap + ringSpacing * (float) k++,
                                   valueAngle,
                                   target.startAngle,
                                   target.endAngle });
            }
        }

        return rings;
    }

    std::optional<RingOverlay::Ring> RingOverlay::findRingAt (juce::Point<float> point) const
    {
        // The bands of neighbouring rings overlap, as the spacing is 4.5 and each band reaches 4
        // px either way. With rings at 24 and 28.5, a point 27 from the centre is within reach of
        // both and yields the inner one, which comes first.
        for (const auto& ring : collectRings())
            if (std::abs (point.getDistanceFrom (ring.centre) - ring.radius) <= hitDistance)
                return ring;

        return std::nullopt;
    }

    //==============================================================================
    void RingOverlay::mouseMove (const juce::MouseEvent& e)
    {
        const auto ring = findRingAt (e.position);
        // Only the slot is remembered, not the ring, because the ring's amount and position can
        // change before the next mouse event.
        hoverSlot = ring.has_value() ? std::optional<int> (ring->slot) : std::nullopt;
        setMouseCursor (ring.has_value() ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
        repaintChangedRings();
    }

    void RingOverlay::mouseExit (const juce::MouseEvent&)
    {
        hoverSlot.reset();
        repaintChangedRings();
    }

    void RingOverlay::mouseDown (const juce::MouseEvent& e)
    {
        const auto ring = findRingAt (e.position);

        if (! ring.has_value())
            return;

        if (e.mods.isRightButtonDown())
        {
            // Returns before a drag slot is set, so moving the mouse after a right-click changes
            // no amount.
            showMenuFor (*ring);
            return;
        }

        // The starting amount is kept with the slot because mouseDrag works from the whole
        // distance since the press, not from the previous event.
        dragSlot = ring->slot;
        dragStartAmount = ring->amount;
        repaintChangedRings();
    }

    void RingOverlay::mouseDrag (const juce::MouseEvent& e)
    {
        if (! dragSlot.has_value())
            return;

        // Up raises the amount.
        const auto amount = draggedModAmount (dragStartAmount, -e.getDistanceFromDragStartY(), e.mods.isShiftDown());
        // Written before the repaint check, which reads the routes back from the processor and so
        // finds the new amount.
        processor.setParam (processor.currentPart.load(), modSlotParams()[(size_t) *dragSlot].amount, modAmountToRaw (amount));
        repaintChangedRings();
    }

    void RingOverlay::mouseUp (const juce::MouseEvent&)
    {
        // With no slot dragged, emphasis and label fall back to the hovered ring, if there is one.
        dragSlot.reset();
        repaintChangedRings();
    }

    void RingOverlay::mouseDoubleClick (const juce::MouseEvent& e)
    {
        // Requests no repaint itself; the new amount shows up at a later look at the rings.
        if (const auto ring = findRingAt (e.position))
            processor.setParam (processor.currentPart.load(), modSlotParams()[(size_t) ring->slot].amount, modAmountZero);
    }

    bool RingOverlay::hitTest (int x, int y)
    {
        // A drop always reaches the knob below, even over a ring.
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            if (container->isDragAndDropActive())
                return false;

        // A dragged ring claims the whole overlay, so the pointer may leave its circle without the
        // widgets below being hit.
        if (dragSlot.has_value())
            return true;

        // Elsewhere the answer comes from the rings as they are at this moment, so a point off
        // them falls through to the page.
        return findRingAt ({ (float) x, (float) y }).has_value();
    }

    //==============================================================================
    void RingOverlay::showMenuFor (const Ring& ring)
    {
        const auto part = processor.currentPart.load();
        const auto& slot = modSlotParams()[(size_t) ring.slot];
        const auto header = modSourceName (ring.source) + " " + ModTexts::arrow + " "
                            + ModTexts::destinationName (processor.getParam (part, slot.destination));

        juce::PopupMenu menu;
        menu.addSectionHeader (header);
        menu.addItem (invertItem, ModTexts::invert);
        menu.addItem (setToZeroItem, ModTexts::setToZero);
        menu.addSeparator();
        menu.addItem (removeItem, ModTexts::removeRoute);

        // The route as it was at the click: the menu may close after the matrix, the part or the window changed.
        menuShower() (menu,
                      juce::PopupMenu::Options().withMousePosition(),
                      [safe = juce::Component::SafePointer<RingOverlay> (this), part, slot, amount = ring.amount] (int result)
                      {
                          if (safe == nullptr)
                              return;

                          auto& target = safe->processor;

                          switch (result)
                          {
                              case invertItem:
                                  target.setParam (part, slot.amount, invertedModAmountRaw (amount));
                                  break;
                              case setToZeroItem:
                                  target.setParam (part, slot.amount, modAmountZero);
                                  break;
                              case removeItem:
                                  // Writes only the source; this branch leaves the slot's
                                  // destination and amount as they are.
                                  target.setParam (part, slot.source, 0);
                                  break;
                              // A dismissed menu arrives here with 0 and changes nothing.
                              default:
                                  break;
                          }
                      });
    }

    //==============================================================================
    bool RingOverlay::isModDragActive() const
    {
        // The cast is needed because the lookup takes a non-const component; nothing is modified
        // through it. The prefix test keeps other kinds of drag from bringing up the drop
        // outlines.
        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (const_cast<RingOverlay*> (this));

        return container != nullptr && container->isDragAndDropActive()
               && container->getCurrentDragDescription().toString().startsWith (ui::modDragPrefix);
    }

    std::vector<RingOverlay::ShownRing> RingOverlay::collectShownRings() const
    {
        std::vector<ShownRing> shown;
        // The dragged ring takes the label over a hovered one, so the amount being changed stays
        // readable when the pointer crosses another ring.
        const auto labelSlot = dragSlot.has_value() ? dragSlot : hoverSlot;

        for (auto& ring : collectRings())
        {
            const auto dimmed = highlightedSource.has_value() && *highlightedSource != ring.source;
            // An empty optional never equals a slot number, so no ring is emphasised while nothing
            // is hovered or dragged. Matching goes by slot: if two targets share a destination,
            // both rings of that route light up together.
            const auto emphasised = hoverSlot == ring.slot || dragSlot == ring.slot;
            const auto labelled = labelSlot == ring.slot;
            shown.push_back ({ ring, dimmed, emphasised, labelled });
        }

        return shown;
    }

    juce::Rectangle<int> RingOverlay::areaOf (const ShownRing& shown) const
    {
        const auto& ring = shown.ring;
        // For a ring of radius 24 centred at (50, 60) the square spans 26 to 74 across and 36 to
        // 84 down, and 23 to 77 by 33 to 87 once expanded.
        auto area = juce::Rectangle<float> (ring.radius * 2.0f, ring.radius * 2.0f).withCentre (ring.centre);

        if (shown.labelled)
            area = area.getUnion (labelBox (ring));

        // Half the widest stroke, and a pixel of anti-aliasing.
        return area.expanded (3.0f).getSmallestIntegerContainer();
    }

    // Component::isShowing asks the window system whether the window is minimised, a round trip to the X server
    // that a 40 ms poll can't afford; a minimised window simply ignores the repaints.
    bool RingOverlay::isInShownWindow() const
    {
        for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        // Visibility flags can all be set on a component tree that was never put in a window, so a
        // native peer is required too.
        return getPeer() != nullptr;
    }

    void RingOverlay::repaintChangedRings()
    {
        // The page behind a transparent overlay is painted again wherever the overlay is, so repaint only
        // where a ring appears, disappears or changes.
        const auto previous = std::exchange (lastInputs, currentInputs());
        geometryChanged = false;

        if (! lastInputs.shown)
        {
            // Forgetting the rings makes whatever exists when the window returns differ from the
            // empty list, which triggers its repaint.
            lastShown.clear();
            return;
        }

        auto shown = collectShownRings();

        // A window that wasn't shown drew no drop outlines.
        if (lastInputs.modDrag != (previous.shown && previous.modDrag))
        {
            repaint(); // the drop outlines come or go on every destination knob
        }
        else if (shown != lastShown)
        {
            // Old areas are repainted to erase rings that moved or vanished, new ones to draw
            // them, so lastShown may be replaced only after both loops.
            for (const auto& ring : lastShown)
                repaint (areaOf (ring));

            for (const auto& ring : shown)
                repaint (areaOf (ring));
        }

        lastShown = std::move (shown);
    }

    void RingOverlay::poll()
    {
        // The routes and every target's geometry make up most of a look at the rings; hovering, dragging and the
        // highlighted source look at once themselves.
        if (std::exchange (hierarchyChanged, false))
            watchGeometry();

        if (! geometryChanged && currentInputs() == lastInputs)
            return;

        repaintChangedRings();
    }

    void RingOverlay::setPolledByOwner()
    {
        // From here on nothing in this class calls poll(), so parameter and geometry changes go
        // unnoticed unless the owner does.
        stopTimer();
    }

    void RingOverlay::timerCallback()
    {
        poll();
    }

    //==============================================================================
    void RingOverlay::paint (juce::Graphics& g)
    {
        if (isModDragActive())
        {
            g.setColour (juce::Colour (0x61ffffff));

            for (const auto& target : targets)
            {
                // Outlines go on all visible targets, with or without a route, since any of them
                // can take the drop.
                if (! isTargetVisible (target))
                    continue;

                const auto c = target.knob != nullptr ? getLocalPoint (target.knob, target.centre()) : target.centre();
                // Two pixels off the dial keeps the outline inside the innermost ring, which
                // starts at 4.
                const auto r = target.radius() + 2.0f;
                g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 1.5f);
            }
        }

        const auto shown = collectShownRings();

        for (const auto& [ring, dimmed, emphasised, labelled] : shown)
        {
            const juce::Colour colour (modSourceColour (ring.source));
            // Dimming is applied first and the track's share is taken from the result. For an
            // opaque colour the arc has alpha 255, or 89 when dimmed; its track gets 38, or 89
            // when emphasised, and 13 when dimmed but not emphasised.
            const auto alpha = juce::jmin (255, juce::roundToInt (colour.getAlpha() * (dimmed ? 0.35 : 1.0)));
            const auto trackAlpha = juce::jmin (255, juce::roundToInt (alpha * (emphasised ? 0.35 : 0.15)));
            // The full amount moves the arc by the dial's whole span, and the limit stops it at
            // the dial's ends. With the default angles the span is about 4.89: half the maximum
            // from angle 0 ends at 2.44, the end stop, and from 1.0 it would reach 3.44 but is
            // held at 2.44. A negative amount runs the arc anticlockwise.
            const auto targetAngle = juce::jlimit (ring.startAngle,
                                                   ring.endAngle,
                                                   ring.valueAngle + (ring.endAngle - ring.startAngle) * (float) ring.amount / (float) maxModAmount);

            g.setColour (colour.withAlpha ((juce::uint8) trackAlpha));
            g.strokePath (arc (ring, ring.startAngle, ring.endAngle),
                          juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

            g.setColour (colour.withAlpha ((juce::uint8) alpha));
            g.strokePath (arc (ring, ring.valueAngle, targetAngle),
                          juce::PathStrokeType (emphasised ? 4.0f : 3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        g.setFont (labelFont());

        // Labels get a pass of their own after the rings, so a neighbouring knob's ring can't be
        // drawn over the text.
        for (const auto& shownRing : shown)
        {
            if (! shownRing.labelled)
                continue;

            const auto& ring = shownRing.ring;
            const auto box = labelBox (ring);
            g.setColour (juce::Colour (0xee111317));
            g.fillRoundedRectangle (box, 4.0f);
            g.setColour (juce::Colour (modSourceColour (ring.source)));
            g.drawText (labelText (ring), box, juce::Justification::centred);
        }
    }
} // namespace mmod
