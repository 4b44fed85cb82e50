#pragma once

#include "ui/EditorLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

class SorvaneProcessor;

namespace mmod
{
    /**
        Rings around every modulated knob of the editor page, drawn on a transparent component above the page:
        one per route of the current part, in its source's colour, with an arc that shows how far the route
        moves the knob. A ring is dragged to change its amount, double-clicked for 0 and right-clicked for a
        menu; everywhere off the rings the mouse reaches the widgets below. The overlay keeps no copy of the
        matrix: it reads the processor's parameters and the knobs' geometry whenever it paints or tests the
        mouse. Message thread only.
    */
    class RingOverlay : public juce::Component,
                        public ui::SourceHighlighter,
                        private juce::ComponentListener,
                        private juce::Timer
    {
    public:
        /** One knob that can show rings, and how to find its dial. */
        struct Target
        {
            juce::Component* knob = nullptr; // not owned; lives as long as the overlay
            int destination = -1;
            std::function<float()> valueAngle; // radians, clockwise from 12 o'clock
            std::function<float()> radius; // of the dial
            std::function<juce::Point<float>()> centre; // of the dial, in the knob's coordinates
            float startAngle = -2.4434612f;
            float endAngle = 2.4434612f;
        };

        /** One route's ring on one knob, as it is drawn now. */
        struct Ring
        {
            int slot = 0;
            int source = 0;
            int amount = 0;
            juce::Point<float> centre; // in the overlay's coordinates
            float radius = 0.0f;
            float valueAngle = 0.0f;
            float startAngle = 0.0f;
            float endAngle = 0.0f;

            bool operator== (const Ring&) const;
        };

        explicit RingOverlay (SorvaneProcessor&);
        ~RingOverlay() override;

        void addTarget (Target target);
        void setHighlightedSource (std::optional<int> source) override;
        std::optional<int> getHighlightedSource() const { return highlightedSource; }

        /** Whether the target can show rings now: its destination exists on the firmware and no component
            between it and the page is hidden. */
        bool isTargetVisible (const Target& target) const;

        /** The rings of the current part, in drawing order: targets in registration order, and on each the
            routes in slot order from the innermost ring out. */
        std::vector<Ring> collectRings() const;

        /** The first ring whose circle passes within 4 px of the point (overlay coordinates). */
        std::optional<Ring> findRingAt (juce::Point<float> point) const;

        /** Looks for changed rings and repaints where they are: what the overlay's own 40 ms timer does until an
            owner takes the poll over. Returns at once while nothing the rings come from changed. */
        void poll();

        /** Stops the overlay's own timer: the owner calls poll() at least every 40 ms. */
        void setPolledByOwner();

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        bool hitTest (int x, int y) override;
        void paint (juce::Graphics&) override;

    private:
        /** A ring with what paint makes of the overlay's state, so a change in either shows up as a difference. */
        struct ShownRing
        {
            Ring ring;
            bool dimmed = false;
            bool emphasised = false;
            bool labelled = false;

            bool operator== (const ShownRing&) const;
        };

        /** What the rings come from besides the geometry of the targets and the overlay. */
        struct Inputs
        {
            int part = 0;
            juce::uint32 changeCount = 0; // the part's, read before its values
            int firmware = 0;
            bool modDrag = false;
            bool shown = false;

            bool operator== (const Inputs&) const;
        };

        void timerCallback() override;
        void parentHierarchyChanged() override;

        // The geometry of the targets and the overlay: any move, resize, visibility or parent change of a target,
        // the overlay or one of their ancestors.
        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
        void componentVisibilityChanged (juce::Component&) override;
        void componentParentHierarchyChanged (juce::Component&) override;
        void componentBeingDeleted (juce::Component&) override;
        void watchGeometry();

        Inputs currentInputs() const;

        bool isModDragActive() const;
        std::vector<ShownRing> collectShownRings() const;
        juce::Rectangle<int> areaOf (const ShownRing&) const;

        /** Repaints where what the rings show has changed since the last look, and nowhere else. */
        void repaintChangedRings();
        bool isInShownWindow() const;

        void showMenuFor (const Ring& ring);

        SorvaneProcessor& processor;
        std::vector<Target> targets;
        std::optional<int> highlightedSource;
        std::optional<int> hoverSlot;
        std::optional<int> dragSlot;
        int dragStartAmount = 0;

        std::vector<ShownRing> lastShown; // what the last repaint request covered
        Inputs lastInputs; // what lastShown was made from, and whether the drop outlines were drawn
        bool geometryChanged = true; // since lastShown was made
        bool hierarchyChanged = false; // since the watch was last renewed
        std::vector<juce::Component*> watched; // listened to for geometry; each removes itself as it goes

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingOverlay)
    };
} // namespace mmod
