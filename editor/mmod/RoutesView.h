#pragma once

#include "ModRoute.h"
#include "mmod/AmountBar.h"
#include "mmod/ModHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class SorvaneProcessor;

namespace mmod
{
    class RingOverlay;

    /**
        The current part's modulation routes, listed and edited: a header with the route count and "+ ADD", a
        grid of source handles to drag onto knobs, and one row per route with its amount and a remove button.
        The view keeps only the routes its rows show; a 100 ms poll rebuilds the rows when the matrix, the part
        or the firmware changed, never under a held mouse button. Message thread only.
    */
    class RoutesView : public juce::Component,
                       private juce::Timer
    {
    public:
        /** One route: source -> destination, its amount bar and its remove button. */
        class Row : public juce::Component
        {
        public:
            Row (RoutesView& owner, const ModRoute& route);
            ~Row() override;

            void paint (juce::Graphics&) override;
            void resized() override;

            const ModRoute route;
            AmountBar amountBar;
            juce::TextButton removeButton;

        private:
            RoutesView& owner;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
        };

        explicit RoutesView (SorvaneProcessor&);
        ~RoutesView() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Re-reads the matrix and recreates the rows. */
        void rebuild();

        /** Rebuilds when the matrix, the part or the firmware changed and no mouse button is held: what the
            view's own 100 ms timer does until an owner takes the poll over. */
        void poll();

        /** Stops the view's own timer: the owner calls poll() at most 100 ms apart. */
        void setPolledByOwner();

        /** The overlay whose rings the source handles highlight. */
        void setHandlesOverlay (RingOverlay* overlay);

        /** Starts the "+ ADD" flow: the source menu, then the destination menu. */
        void showSourceMenu();

        const std::vector<ModRoute>& getShownRoutes() const { return shownRoutes; }
        const std::vector<std::unique_ptr<Row>>& getRows() const { return rows; }
        const std::vector<std::unique_ptr<ModHandle>>& getHandles() const { return handles; }
        juce::TextButton& getAddButton() { return addButton; }
        juce::Viewport& getViewport() { return viewport; }

        static constexpr int rowHeight = 46;

    private:
        void timerCallback() override;

        void showDestinationMenu (int source);
        void addRoute (int source, int destination);
        void setAmount (const ModRoute& route, int amount);
        void removeLater (const ModRoute& route);

        SorvaneProcessor& processor;
        std::vector<ModRoute> shownRoutes; // what the rows were built from, in slot order
        int shownPart = -1;
        int shownFirmware = 0;

        // Declared in the reverse of the order they go: handles, rows, rows holder, viewport, add button.
        juce::TextButton addButton;
        juce::Viewport viewport;
        juce::Component rowsHolder; // not owned by the viewport
        std::vector<std::unique_ptr<Row>> rows;
        std::vector<std::unique_ptr<ModHandle>> handles;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutesView)
    };
} // namespace mmod
