#include "EditorRig.h"
#include "LegacyConversion.h"
#include "ModMatrix.h"
#include "RepaintCounter.h"
#include "ui/Select.h"

#include <gtest/gtest.h>

TEST (EditorIdle, ThePollRepaintsNothingUnchangedAndATabWhenItsRouteDotAppears)
{
    // The counts outlive the editor, whose controls still ask for repaints while it closes.
    std::vector<int> widgetRepaints, tabRepaints;
    EditorRig rig;
    rig.poll (100);
    widgetRepaints.resize (rig.boundWidgets().size());
    tabRepaints.resize (rig.tabButtons().size());

    for (size_t i = 0; i < widgetRepaints.size(); ++i)
        dynamic_cast<juce::Component*> (rig.boundWidgets()[i])->setCachedComponentImage (new RepaintCounter (widgetRepaints[i]));

    for (size_t i = 0; i < tabRepaints.size(); ++i)
        rig.tabButtons()[i]->setCachedComponentImage (new RepaintCounter (tabRepaints[i]));

    // Installing a counter repaints once.
    std::fill (widgetRepaints.begin(), widgetRepaints.end(), 0);
    std::fill (tabRepaints.begin(), tabRepaints.end(), 0);

    rig.poll (400);
    EXPECT_EQ (std::accumulate (widgetRepaints.begin(), widgetRepaints.end(), 0), 0);
    EXPECT_EQ (std::accumulate (tabRepaints.begin(), tabRepaints.end(), 0), 0);

    // Envelope 2's attack becomes a destination: its tab, not shown, gets its dot at the next check.
    auto envTabs = rig.tabsOf (rig.section ("Envelope"));
    ASSERT_GE (rig.processor.findOrAddRoute (0, 1, modDestinationForParam ("e2a")), 0);
    rig.poll (400);

    for (size_t i = 0; i < tabRepaints.size(); ++i)
        EXPECT_EQ (tabRepaints[i] > 0, rig.tabButtons()[i] == envTabs[1]) << i;
}

// While the window shows, the poll rides on the frames of its display; without them its timer polls.
TEST (EditorIdle, ControlsFollowTheProcessorWithAndWithoutTheDisplaysFrames)
{
    int repaints = 0;
    EditorRig rig;
    const auto cut = findParam ("cut");
    const auto bound = std::find_if (rig.boundWidgets().begin(), rig.boundWidgets().end(), [cut] (auto* widget)
                                     {
                                         return widget->paramIndex == cut;
                                     });
    ASSERT_NE (bound, rig.boundWidgets().end());
    dynamic_cast<juce::Component*> (*bound)->setCachedComponentImage (new RepaintCounter (repaints));

    // Within the time given: a loaded machine may hold up a frame or a timer now and then, not for long.
    const auto shownAfterChange = [&] (int value, int milliseconds)
    {
        repaints = 0;
        rig.processor.setParam (0, cut, value);

        for (int waited = 0; waited < milliseconds && repaints == 0; waited += 10)
            rig.poll (10);

        return repaints > 0;
    };

    // On firmware 2 a select offers only what that firmware can hold.
    const auto selectsOfferWhatTheFirmwareHolds = [&]
    {
        const auto firmware = rig.processor.firmwareVersion.load();

        for (auto* widget : rig.boundWidgets())
        {
            if (auto* select = dynamic_cast<ui::Select*> (widget))
            {
                const auto& def = paramDefs()[(size_t) select->paramIndex];

                for (int v = def.rangeMin(); v <= def.rangeMax(); ++v)
                    if (select->box.isItemEnabled (v - def.rangeMin() + 1) != (firmware != 2 || isLegacyRepresentable (select->paramIndex, v)))
                        return false;
            }
        }

        return true;
    };

    EXPECT_TRUE (shownAfterChange (10, 100)) << "no window";

    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    rig.poll (200);
    EXPECT_TRUE (shownAfterChange (20, 400)) << "a shown window";
    EXPECT_TRUE (shownAfterChange (30, 400)) << "a shown window";

    rig.processor.firmwareVersion = 2;
    rig.poll (100);
    EXPECT_TRUE (selectsOfferWhatTheFirmwareHolds()) << "a shown window";

    rig.editor->removeFromDesktop();
    EXPECT_TRUE (shownAfterChange (40, 1000)) << "the window gone";
    EXPECT_TRUE (shownAfterChange (50, 100)) << "the window gone";
}

// A tooltip window watches the pointer on timers of its own, wherever the pointer is: it is there only while the
// pointer is over the editor, and then shows its tips as ever.
TEST (EditorIdle, TooltipsWatchThePointerOnlyWhileItIsOverTheEditor)
{
    EditorRig rig;
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    rig.poll (100);
    auto* peer = rig.editor->getPeer();
    ASSERT_NE (peer, nullptr);

    // The pointer goes there on the display, and the window hears of it as from the display's own events, which
    // a test can't count on being read: a reply to another request may take them in first.
    const auto pointTo = [&] (juce::Point<int> screenPosition)
    {
        juce::Desktop::setMousePosition (screenPosition);
        ASSERT_EQ (juce::Desktop::getMousePosition(), screenPosition);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (screenPosition.toFloat()),
                                {},
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };

    const auto tooltipWindow = [&]() -> juce::TooltipWindow*
    {
        for (auto* child : rig.editor->getChildren())
            if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
                return window;

        return nullptr;
    };

    const auto outside = rig.editor->getScreenBounds().getBottomRight() + juce::Point<int> (20, 20);
    pointTo (outside);
    rig.poll (300);
    EXPECT_EQ (tooltipWindow(), nullptr);

    pointTo (rig.button ("A").getScreenBounds().getCentre());
    rig.poll (200);
    ASSERT_NE (tooltipWindow(), nullptr);
    EXPECT_EQ (&tooltipWindow()->getLookAndFeel(), &rig.editor->getLookAndFeel());

    // A tip shows only in the application that has the focus, which a display without a window manager may
    // never give, and which another test program on the same display may take meanwhile.
    rig.editor->grabKeyboardFocus();
    bool keptTheFocus = true;

    for (int waited = 0; waited < 1200; waited += 20)
    {
        rig.poll (20);
        keptTheFocus = keptTheFocus && juce::Process::isForegroundProcess();
    }

    if (keptTheFocus)
    {
        ASSERT_NE (tooltipWindow(), nullptr);
        EXPECT_TRUE (tooltipWindow()->isVisible());
        EXPECT_TRUE (tooltipWindow()->getScreenBounds().intersects (rig.button ("A").getScreenBounds().expanded (40)));
    }

    pointTo (outside);
    rig.poll (200);
    EXPECT_EQ (tooltipWindow(), nullptr);
}
