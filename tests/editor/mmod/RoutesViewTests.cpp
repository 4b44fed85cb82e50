/*
 * Drives the list of modulation routes through its own buttons, rows and menus and checks what
 * then stands in the processor's slots. A test writes slots with setRoute and calls rebuild, or
 * adds a route through the two menus, and reads the rows back as source, destination and amount.
 * FakeMenus answers the menus and FakeDialogs logs the notices, so no real window is needed.
 * Removals and the view's own polls arrive only while messages are pumped, so tests of these pump
 * before they look. Slots count from 0, and parts too, with part B as 1.
 */
#include "EditorTexts.h"
#include "FakeDialogs.h"
#include "ModViewSupport.h"
#include "mmod/RoutesView.h"

#include <gtest/gtest.h>

namespace
{
    struct RoutesRig : ProcessorRig
    {
        explicit RoutesRig (int firmware = 3)
        {
            // Set before the view is made, as the handles and menus differ between firmware 2 and
            // 3.
            processor.firmwareVersion = firmware;
            view = std::make_unique<mmod::RoutesView> (processor);
            view->setBounds (0, 0, 306, 448);
        }

        ~RoutesRig() override
        {
            // JUCE keeps the modifiers in one static for the whole process. A test that ends while
            // it pretends a button is held would otherwise pass that button on to the next test.
            juce::ModifierKeys::currentModifiers = {};
        }

        /** Sources, destinations and amounts of the rows, in order. */
        std::vector<std::array<int, 3>> rowRoutes() const
        {
            std::vector<std::array<int, 3>> result;

            // The amount comes from the bar and not from the route, so a comparison sees what the
            // row shows.
            for (auto& row : view->getRows())
                result.push_back ({ row->route.source, row->route.destination, row->amountBar.getAmount() });

            return result;
        }

        /** "+ ADD", then a source, then a destination. */
        void add (int source, int destination)
        {
            view->getAddButton().onClick();
            // The choices must come in this order: the destination menu opens only once a source
            // has been chosen, and each choice answers the menu shown last.
            menus.choose (source);
            menus.choose (destination);
        }

        FakeMenus menus;
        FakeDialogs dialogs;
        // Declared last and so destroyed first, while the fakes and the processor of the base
        // class still exist.
        std::unique_ptr<mmod::RoutesView> view;
    };

    using Routes = std::vector<std::array<int, 3>>;
} // namespace

TEST (RoutesView, LayoutAtTheDesignSizeClosesUpHandlesOnFirmware2)
{
    const struct Case
    {
        int firmware;
        const char* labels;
        int offsetX, offsetY;
    } cases[] {
        { 3, "Note Vel AT Wheel Knob Bend Rnd 1 Rnd 2 Arp Offset", 244, 57 },
        { 2, "Note Vel AT Wheel Knob Bend Rnd 1 Rnd 2 Offset", 183, 57 }, // firmware 2 has no Arp source
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.firmware);
        RoutesRig rig (c.firmware);
        auto& view = *rig.view;

        EXPECT_EQ (view.getAddButton().getBounds(), juce::Rectangle<int> (234, 3, 72, 24));
        EXPECT_EQ (view.getViewport().getBounds(), juce::Rectangle<int> (0, 86, 306, 362));

        juce::StringArray shown;
        int g = 0;

        for (auto& handle : view.getHandles())
        {
            // The counter g goes up for visible handles only, so a hidden one must leave no gap:
            // the next handle takes its place.
            if (! handle->isVisible())
                continue;

            shown.add (handle->label);
            EXPECT_EQ (handle->getBounds(), juce::Rectangle<int> (61 * (g % 5), 32 + 25 * (g / 5), 58, 22)) << handle->label;
            ++g;
        }

        EXPECT_EQ (shown.joinIntoString (" "), c.labels);
        EXPECT_EQ (view.getHandles().back()->getPosition(), juce::Point<int> (c.offsetX, c.offsetY));
    }
}

TEST (RoutesView, RowsAreLaidOutAndScrollFromTheEighth)
{
    RoutesRig rig;

    // Seven rows still fit into the viewport's height of 362, so there is no scroll bar and a row
    // has the full width of 306.
    for (int slot = 0; slot < 7; ++slot)
        setRoute (rig.processor, 0, slot, 1, 2 + slot, 10);

    rig.view->rebuild();
    auto& firstRow = *rig.view->getRows().front();
    EXPECT_EQ (firstRow.getWidth(), 306);
    EXPECT_EQ (firstRow.amountBar.getBounds(), juce::Rectangle<int> (14, 24, 252, 19));
    EXPECT_EQ (firstRow.removeButton.getBounds(), juce::Rectangle<int> (272, 24, 24, 19));

    // The eighth row no longer fits. The vertical bar takes 8 pixels and the rows shrink to 298,
    // which keeps the horizontal bar away. The reference firstRow is not used after this second
    // rebuild, which may replace the rows.
    setRoute (rig.processor, 0, 7, 1, 12, 10);
    rig.view->rebuild();
    ASSERT_EQ (rig.view->getRows().size(), 8u);
    EXPECT_TRUE (rig.view->getViewport().isVerticalScrollBarShown());
    EXPECT_FALSE (rig.view->getViewport().isHorizontalScrollBarShown());

    for (auto& row : rig.view->getRows())
        EXPECT_EQ (row->getWidth(), 298);
}

TEST (RoutesView, MenusListWhatTheFirmwareHas)
{
    const struct Case
    {
        int firmware;
        int sources, destinations;
    } cases[] { { 3, 44, 44 }, { 2, 39, 34 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.firmware);
        RoutesRig rig (c.firmware);
        rig.view->getAddButton().onClick();

        auto items = rig.menus.lastMenu();
        EXPECT_EQ (items[0], "[Source]");
        EXPECT_EQ (items[1], "1 Note");
        // The title is an item as well, hence one more than the number of sources: 45 on firmware
        // 3 and 40 on firmware 2.
        EXPECT_EQ (items.size(), c.sources + 1);
        EXPECT_EQ (items.contains ("36 Arp Seq"), c.firmware == 3);

        rig.menus.choose (1);
        items = rig.menus.lastMenu();
        EXPECT_EQ (items[0], "[Destination]");
        EXPECT_EQ (items.size(), c.destinations + 1);
        EXPECT_EQ (items.contains ("28 Sustain 1"), c.firmware == 3);

        // Dismissing the second menu adds nothing.
        rig.menus.choose (0);
        EXPECT_TRUE (rig.processor.activeRoutes (0).empty());
    }
}

TEST (RoutesView, AddingAnExistingPairKeepsItsAmount)
{
    RoutesRig rig;
    rig.add (1, 13);
    EXPECT_EQ (rig.rowRoutes(), (Routes { { 1, 13, 50 } }));

    // Moves the amount away from the 50 a new route starts with, so that a second add which reset
    // it would show. One row afterwards also proves that no second slot was taken.
    rig.view->getRows().front()->amountBar.setAmount (-20);
    rig.add (1, 13);

    EXPECT_EQ (rig.rowRoutes(), (Routes { { 1, 13, -20 } }));
    EXPECT_TRUE (rig.dialogs.log.isEmpty());
}

TEST (RoutesView, AFullMatrixSaysHowManyRoutesItHolds)
{
    const struct Case
    {
        int firmware, slots;
    } cases[] { { 3, 12 }, { 2, 10 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.firmware);
        RoutesRig rig (c.firmware);

        for (int slot = 0; slot < c.slots; ++slot)
            setRoute (rig.processor, 0, slot, 1, 2 + slot, 0);

        rig.view->rebuild();
        rig.add (3, 13);

        EXPECT_EQ (rig.dialogs.log, juce::StringArray ("notify (warning): " + EditorTexts::matrixBoxTitle + ": " + EditorTexts::matrixFull (c.slots)));
        EXPECT_EQ (rig.view->getRows().size(), (size_t) c.slots);
    }
}

TEST (RoutesView, RemovalClearsOnlyTheSourceAfterTheClick)
{
    RoutesRig rig;
    setRoute (rig.processor, 0, 0, 1, 13, 30);
    setRoute (rig.processor, 0, 1, 3, 14, -40);
    rig.view->rebuild();

    // The button being clicked belongs to the row it removes, so the row may go only after this
    // call has returned.
    rig.view->getRows()[1]->removeButton.onClick();
    EXPECT_EQ (rig.view->getRows().size(), 2u); // the clicked row lives until the click is over
    pumpMessages (30);

    const auto& slot = modSlotParams()[1];
    // Source 0 alone marks the slot as free. Destination and amount stay behind, the amount in its
    // raw form with 128 as zero: 128 - 40 = 88.
    EXPECT_EQ (rig.processor.getParam (0, slot.source), 0);
    EXPECT_EQ (rig.processor.getParam (0, slot.destination), 14);
    EXPECT_EQ (rig.processor.getParam (0, slot.amount), 88);
    EXPECT_EQ (rig.rowRoutes(), (Routes { { 1, 13, 30 } }));

    // A removal still on its way when the view closes does nothing.
    rig.view->getRows()[0]->removeButton.onClick();
    rig.view.reset();
    pumpMessages (30);
    // The first route is still there, because the pending removal found its view gone.
    EXPECT_EQ (rig.processor.activeRoutes (0).size(), 1u);
}

TEST (RoutesView, AmountChangesWriteTheCurrentPart)
{
    RoutesRig rig;
    // Read beforehand, so the test needs no assumption about the value part A starts with.
    const auto partAAmount = rawAmount (rig.processor, 0, 4);
    setRoute (rig.processor, 1, 4, 12, 13, 0);
    rig.processor.currentPart = 1;
    rig.view->rebuild();

    auto& bar = rig.view->getRows().front()->amountBar;
    bar.mouseDown (mouseEvent (bar, { 100.0f, 9.0f }, noButtons));
    // The drag ends well past the right end of the bar, which is 252 wide, and gives the highest
    // amount: 227 is 128 + 99.
    bar.mouseDrag (mouseEvent (bar, { 400.0f, 9.0f }, noButtons, juce::Point<float> (100.0f, 9.0f)));

    EXPECT_EQ (rawAmount (rig.processor, 1, 4), 227);
    EXPECT_EQ (rawAmount (rig.processor, 0, 4), partAAmount);
}

TEST (RoutesView, PollNeverRebuildsUnderAHeldButton)
{
    RoutesRig rig;
    setRoute (rig.processor, 0, 0, 1, 13, 30);
    rig.view->rebuild();
    const auto* row = rig.view->getRows().front().get();

    // Its own timer's polls, and one that surely comes, however few of them a busy machine runs.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
    // One changed amount and one new route, both written while the button counts as held: a
    // refresh of the row as well as a rebuild would show.
    rig.processor.setParam (0, modSlotParams()[0].amount, 128 + 60);
    setRoute (rig.processor, 0, 2, 3, 14, 5);
    pumpMessages (250);
    rig.view->poll();
    // The same row object and the old amount of 30 together show that the poll left the list
    // alone.
    EXPECT_EQ (rig.view->getRows().front().get(), row);
    EXPECT_EQ (rig.rowRoutes(), (Routes { { 1, 13, 30 } }));

    // Leaves the update to the view's own timer and does not call poll. The outcome of the wait is
    // not used, so an expectation has to follow each call.
    const auto waitForRows = [&] (const Routes& routes)
    {
        pumpMessagesUntil ([&]
                           {
                               return rig.rowRoutes() == routes;
                           });
    };

    juce::ModifierKeys::currentModifiers = {};
    // Slot 1 is empty and leaves no gap: the route in slot 2 becomes the second row.
    const Routes both { { 1, 13, 60 }, { 3, 14, 5 } };
    waitForRows (both);
    EXPECT_EQ (rig.rowRoutes(), both);

    // A part switch alone is a change too.
    setRoute (rig.processor, 1, 0, 7, 2, -3);
    rig.processor.currentPart = 1;
    const Routes partB { { 7, 2, -3 } };
    waitForRows (partB);
    EXPECT_EQ (rig.rowRoutes(), partB);
}
