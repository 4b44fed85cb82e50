/*
 * Lists one part's modulation routes and turns the edits made on them into parameter writes.
 * rebuild() takes a snapshot of the routes, the part and the firmware from the processor and makes
 * one Row per route; poll() compares that snapshot with the live state and calls rebuild() again
 * when they differ. A Row doesn't write to the processor itself: its callbacks go to setAmount()
 * and removeLater() of the view that made it. Adding a route runs through two popup menus, source
 * then destination, and ends in addRoute(). The route count in the header comes from the snapshot
 * too, so it matches the rows.
 */
#include "mmod/RoutesView.h"

#include "ChoiceList.h"
#include "Dialogs.h"
#include "EditorTexts.h"
#include "ModAmount.h"
#include "ModMatrix.h"
#include "SorvaneProcessor.h"
#include "mmod/MenuShower.h"
#include "mmod/ModTexts.h"
#include "mmod/RingOverlay.h"
#include "ui/Palette.h"

namespace mmod
{
    namespace
    {
        constexpr int headerHeight = 30;
        constexpr int headerGap = 2;
        constexpr int handleColumns = 5;
        // Two rows of handles need 25 + 22 = 47 pixels, which leaves 7 free above the route list.
        constexpr int handleGridHeight = 54;

        // The sources that have a handle; the envelopes, LFOs and operators are dragged from their tabs, and the
        // combined sources are reached through "+ ADD".
        const struct
        {
            // Index into modSourceChoices(), the same number isModSourceAllowed() takes, so the
            // table has to follow any renumbering of that list.
            int source;
            const char* label;
        } handleSources[] {
            { 1, "Note" },
            { 3, "Vel" },
            { 4, "AT" },
            { 5, "Wheel" },
            { 6, "Knob" },
            { 7, "Bend" },
            { 8, "Rnd 1" },
            { 10, "Rnd 2" },
            { 36, "Arp" },
            { 44, "Offset" },
        };

        // The four-iterator form of std::equal compares lengths as well, so a route added or
        // removed at the end counts as a change. The amount is compared too, because a new amount
        // in the same slot has to reach the bar.
        bool sameRoutes (const std::vector<ModRoute>& a, const std::vector<ModRoute>& b)
        {
            return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const ModRoute& x, const ModRoute& y)
                               {
                                   return x.slot == y.slot && x.source == y.source && x.destination == y.destination
                                          && x.amount == y.amount;
                               });
        }

        // Feeds the header and the "matrix full" message only; whether a route still fits is
        // decided by findOrAddRoute().
        int slotCount (const SorvaneProcessor& processor)
        {
            return processor.firmwareVersion.load() == 2 ? 10 : numModSlots;
        }
    } // namespace

    //==============================================================================
    RoutesView::Row::Row (RoutesView& ownerView, const ModRoute& shownRoute)
        : route (shownRoute), owner (ownerView)
    {
        // Filled in before onChange is assigned, so showing the stored amount can't be written
        // back as an edit.
        amountBar.setAmountSilently (route.amount);
        amountBar.barColour = modSourceColour (route.source);
        amountBar.setTooltip (ModTexts::amountTooltip);
        amountBar.onChange = [this] (int amount)
        {
            owner.setAmount (route, amount);
        };
        addAndMakeVisible (amountBar);

        removeButton.setButtonText (ModTexts::remove);
        removeButton.setTooltip (ModTexts::removeTooltip);
        removeButton.onClick = [this]
        {
            owner.removeLater (route);
        };
        addAndMakeVisible (removeButton);
    }

    RoutesView::Row::~Row() = default;

    void RoutesView::Row::paint (juce::Graphics& g)
    {
        const auto w = getWidth();
        const auto h = getHeight();
        const juce::Colour colour (modSourceColour (route.source));

        g.setColour (juce::Colour (Palette::panelAlt));
        // The panel is inset by 2 pixels above and below, so stacked rows show a 4 pixel gap. At
        // the usual row height of 46 it is 42 high.
        g.fillRoundedRectangle (juce::Rectangle<int> (0, 2, juce::jmax (0, w), juce::jmax (0, h - 4)).toFloat(), 6.0f);
        g.setColour (colour);
        g.fillRoundedRectangle (juce::Rectangle<int> (0, 2, 4, juce::jmax (0, h - 4)).toFloat(), 2.0f);

        const juce::Font font (15.5f, juce::Font::bold);
        const auto sourceName = modSourceName (route.source);
        // Rounded up so that the last letter isn't cut. The arrow and the destination are placed
        // from this width: for a name 40 pixels wide the arrow's box runs from 56 to 76 and the
        // destination starts at 78.
        const auto t = (int) std::ceil (font.getStringWidthFloat (sourceName));
        g.setFont (font);

        g.setColour (colour.brighter (0.3f));
        g.drawText (sourceName, 14, 5, t + 2, 18, juce::Justification::centredLeft, false);
        g.setColour (juce::Colour (Palette::textSecondary));
        g.drawText (ModTexts::arrow, t + 16, 5, 20, 18, juce::Justification::centred, false);
        g.setColour (juce::Colour (Palette::textPrimary));
        g.drawText (ModTexts::destinationName (route.destination), t + 38, 5, w - t - 42, 18, juce::Justification::centredLeft, true);
    }

    // The bottom strip holds the controls, below the text that paint() draws from y 5 to 23. In a
    // row of 300 by 46 the strip runs from y 24 to 43, the remove button takes x 266 to 290 and
    // the amount bar x 14 to 260, its left edge in line with the source name. The jmin calls keep
    // the sizes from going negative in a row that is too small.
    void RoutesView::Row::resized()
    {
        auto strip = getLocalBounds().reduced (10, 3);
        strip = strip.removeFromBottom (juce::jmin (19, strip.getHeight()));
        removeButton.setBounds (strip.removeFromRight (juce::jmin (24, strip.getWidth())));
        strip.removeFromRight (juce::jmin (6, strip.getWidth()));
        strip.removeFromLeft (juce::jmin (4, strip.getWidth()));
        amountBar.setBounds (strip);
    }

    //==============================================================================
    RoutesView::RoutesView (SorvaneProcessor& p) : processor (p)
    {
        addButton.setButtonText (ModTexts::add);
        addButton.setTooltip (ModTexts::addTooltip);
        addButton.onClick = [this]
        {
            showSourceMenu();
        };
        addAndMakeVisible (addButton);

        for (const auto& h : handleSources)
        {
            handles.push_back (std::make_unique<ModHandle> (h.source, h.label));
            // Added hidden: rebuild() decides which handles show, from what the firmware allows.
            addChildComponent (*handles.back());
        }

        viewport.setViewedComponent (&rowsHolder, false);
        viewport.setScrollBarsShown (true, false);
        viewport.setScrollBarThickness (8);
        addAndMakeVisible (viewport);

        // The first rebuild comes before the timer starts, so the first tick already has a
        // snapshot to compare with.
        rebuild();
        startTimer (100);
    }

    RoutesView::~RoutesView()
    {
        stopTimer();
        // Detaches the holder while it and the viewport both still exist; the holder is a member
        // here and must not be deleted by the viewport.
        viewport.setViewedComponent (nullptr, false);
    }

    // The handles are kept and only shown or hidden, while the rows are thrown away and made anew.
    // Any pointer or reference to a Row is therefore dead after this call, which is why it must
    // not run from inside a row's own callback.
    void RoutesView::rebuild()
    {
        for (auto& handle : handles)
            handle->setVisible (processor.isModSourceAllowed (handle->source));

        // These three values are what poll() compares with. They are stored together with the new
        // rows, so a change that has been shown doesn't trigger another rebuild.
        shownFirmware = processor.firmwareVersion.load();
        shownRoutes = processor.activeRoutes (processor.currentPart.load());
        shownPart = processor.currentPart.load();

        rows.clear();

        for (const auto& route : shownRoutes)
        {
            rows.push_back (std::make_unique<Row> (*this, route));
            rowsHolder.addAndMakeVisible (*rows.back());
        }

        // Called by hand because new rows don't change the size of the view, and JUCE calls
        // resized() only when the size changes.
        resized();
        repaint();
    }

    // The handles live as long as the view, so one call is enough and a rebuild doesn't undo it.
    void RoutesView::setHandlesOverlay (RingOverlay* overlay)
    {
        for (auto& handle : handles)
            handle->overlay = overlay;
    }

    // Nothing here starts the timer again. From then on, changes made elsewhere show up only when
    // the owner calls poll() or rebuild().
    void RoutesView::setPolledByOwner()
    {
        stopTimer();
    }

    void RoutesView::timerCallback()
    {
        poll();
    }

    // An amount dragged in a row also ends up here: setAmount() doesn't touch the snapshot, so the
    // new value differs from it until a tick after the release rebuilds the rows.
    void RoutesView::poll()
    {
        const auto routes = processor.activeRoutes (processor.currentPart.load());
        const auto changed = ! sameRoutes (routes, shownRoutes)
                             || processor.currentPart.load() != shownPart
                             || processor.firmwareVersion.load() != shownFirmware;

        // Rebuilding under a held button would delete the amount bar being dragged; the first quiet tick after
        // the release catches up.
        if (changed && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            rebuild();
    }

    //==============================================================================
    void RoutesView::resized()
    {
        auto area = getLocalBounds();
        const auto header = area.removeFromTop (juce::jmin (headerHeight, area.getHeight()));
        const auto addWidth = juce::jmin (72, header.getWidth());
        addButton.setBounds (header.getWidth() - addWidth, 3, addWidth, juce::jmax (0, header.getHeight() - 6));

        area.removeFromTop (juce::jmin (headerGap, area.getHeight()));
        const auto y0 = area.getY();
        const auto cell = getWidth() / handleColumns;
        auto g = 0;

        for (auto& handle : handles)
        {
            if (! processor.isModSourceAllowed (handle->source))
                continue;

            // The cell comes from g, which counts allowed handles only, so a hidden one leaves no
            // hole. In a view 400 wide a cell is 80: the seventh allowed handle has g = 6 and
            // lands in column 1 of the second row, at x 80 and y 32 + 25 = 57, 77 wide.
            handle->setBounds (cell * (g % handleColumns), y0 + 25 * (g / handleColumns), cell - 3, 22);
            ++g;
        }

        area.removeFromTop (juce::jmin (handleGridHeight, area.getHeight()));
        viewport.setBounds (area);

        // Height first, so the width read back already allows for a scroll bar the rows need.
        const auto rowsHeight = rowHeight * (int) rows.size();
        rowsHolder.setSize (rowsHolder.getWidth(), rowsHeight);
        const auto width = viewport.getMaximumVisibleWidth();
        rowsHolder.setSize (width, rowsHeight);

        for (size_t i = 0; i < rows.size(); ++i)
            rows[i]->setBounds (0, rowHeight * (int) i, width, rowHeight);
    }

    void RoutesView::paint (juce::Graphics& g)
    {
        g.setColour (juce::Colour (Palette::textSecondary));
        g.setFont (juce::Font (14.0f, juce::Font::bold));
        // The width stops 80 pixels short of the right edge, which clears the 72 pixel add button.
        g.drawText (juce::String ((int) shownRoutes.size()) + " / " + juce::String (slotCount (processor)) + ModTexts::routes,
                    0,
                    0,
                    getWidth() - 80,
                    headerHeight,
                    juce::Justification::centredLeft,
                    true);

        if (shownRoutes.empty())
        {
            // Without routes the rows holder has height 0, so no row covers the hint.
            const auto v = viewport.getBounds();
            g.setFont (juce::Font (14.5f));
            g.drawFittedText (ModTexts::emptyHint,
                              v.getX() + 6,
                              v.getY() + 12,
                              juce::jmax (0, v.getWidth() - 12),
                              70,
                              juce::Justification::centredTop,
                              4);
        }
    }

    //==============================================================================
    void RoutesView::showSourceMenu()
    {
        juce::PopupMenu menu;
        menu.addSectionHeader (ModTexts::sourceHeader);
        const auto& sources = modSourceChoices();

        for (int i = 1; i < sources.size(); ++i)
            if (processor.isModSourceAllowed (i))
                menu.addItem (i, sources.text (i));

        // The answer comes through a callback, by which time the view may be gone; the SafePointer
        // then turns null and the choice is dropped.
        menuShower() (menu,
                      juce::PopupMenu::Options().withTargetComponent (&addButton),
                      [safe = juce::Component::SafePointer<RoutesView> (this)] (int source)
                      {
                          if (safe != nullptr && source > 0)
                              safe->showDestinationMenu (source);
                      });
    }

    // Second step of the flow. The chosen source travels in the callback and not in a member, so a
    // dismissed menu leaves nothing to clean up.
    void RoutesView::showDestinationMenu (int source)
    {
        juce::PopupMenu menu;
        menu.addSectionHeader (ModTexts::destinationHeader);
        const auto& destinations = modDestinationChoices();

        for (int i = 1; i < destinations.size(); ++i)
            if (processor.isModDestinationAllowed (i))
                menu.addItem (i, destinations.text (i));

        menuShower() (menu,
                      juce::PopupMenu::Options().withTargetComponent (&addButton),
                      [safe = juce::Component::SafePointer<RoutesView> (this), source] (int destination)
                      {
                          if (safe != nullptr && destination > 0)
                              safe->addRoute (source, destination);
                      });
    }

    // A negative result is reported as a full matrix. The rebuild follows in both cases, so a new
    // route shows at once and doesn't wait for the next poll.
    void RoutesView::addRoute (int source, int destination)
    {
        if (processor.findOrAddRoute (processor.currentPart.load(), source, destination) < 0)
            Dialogs::notify (EditorTexts::matrixBoxTitle, EditorTexts::matrixFull (slotCount (processor)), juce::MessageBoxIconType::WarningIcon);

        rebuild();
    }

    // The slot stored in the route picks the parameter, and modAmountToRaw() turns the bar's
    // amount into the parameter's raw value.
    void RoutesView::setAmount (const ModRoute& route, int amount)
    {
        processor.setParam (processor.currentPart.load(), modSlotParams()[(size_t) route.slot].amount, modAmountToRaw (amount));
    }

    // Removing a route means setting its slot's source to 0; the slot's other parameters are not
    // written here and the other routes keep their slots. Only the slot number is captured,
    // because the route belongs to a row that may be deleted before the call runs.
    void RoutesView::removeLater (const ModRoute& route)
    {
        // Rebuilding deletes the row whose button is being clicked, so it happens after the click.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<RoutesView> (this), slot = route.slot]
                                         {
                                             if (safe == nullptr)
                                                 return;

                                             auto& target = safe->processor;
                                             target.setParam (target.currentPart.load(), modSlotParams()[(size_t) slot].source, 0);
                                             safe->rebuild();
                                         });
    }
} // namespace mmod
