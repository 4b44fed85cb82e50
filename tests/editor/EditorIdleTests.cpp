#include "EditorRig.h"
#include "LegacyConversion.h"
#include "ModMatrix.h"
#include "MouseEvents.h"
#include "PointerTips.h"
#include "RepaintCounter.h"
#include "TipWindow.h"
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

    // Counted in polls, not in time: a busy machine polls less often, never differently.
    rig.runPolls (10);
    EXPECT_EQ (std::accumulate (widgetRepaints.begin(), widgetRepaints.end(), 0), 0);
    EXPECT_EQ (std::accumulate (tabRepaints.begin(), tabRepaints.end(), 0), 0);

    // Envelope 2's attack becomes a destination: its tab, not shown, gets its dot at the next check, one in five
    // polls.
    auto envTabs = rig.tabsOf (rig.section ("Envelope"));
    const auto envTab = (size_t) std::distance (rig.tabButtons().begin(), std::find (rig.tabButtons().begin(), rig.tabButtons().end(), envTabs[1]));
    ASSERT_LT (envTab, tabRepaints.size());
    const auto before = rig.pollCount();
    ASSERT_GE (rig.processor.findOrAddRoute (0, 1, modDestinationForParam ("e2a")), 0);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    {
                                        return tabRepaints[envTab] > 0;
                                    }));
    EXPECT_LE (rig.pollCount() - before, 5);
    rig.runPolls (10);

    for (size_t i = 0; i < tabRepaints.size(); ++i)
        EXPECT_EQ (tabRepaints[i] > 0, i == envTab) << i;
}

// While the window shows, the poll rides on the frames of its display; without them its timer polls.
TEST (EditorIdle, ControlsFollowTheProcessorWithAndWithoutTheDisplaysFrames)
{
    /** The polls the editor had finished when the control first asked for a repaint; -1 until it does. */
    struct FirstRepaint : juce::CachedComponentImage
    {
        explicit FirstRepaint (EditorRig& r) : rig (r) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return note(); }
        bool invalidate (const juce::Rectangle<int>&) override { return note(); }
        void releaseResources() override {}

        bool note()
        {
            if (polls < 0 && rig.editor != nullptr)
                polls = rig.pollCount();

            return false;
        }

        EditorRig& rig;
        int polls = -1;
    };

    EditorRig rig;
    const auto cut = findParam ("cut");
    const auto bound = std::find_if (rig.boundWidgets().begin(), rig.boundWidgets().end(), [cut] (auto* widget)
                                     {
                                         return widget->paramIndex == cut;
                                     });
    ASSERT_NE (bound, rig.boundWidgets().end());
    auto* firstRepaint = new FirstRepaint (rig);
    dynamic_cast<juce::Component*> (*bound)->setCachedComponentImage (firstRepaint);

    // Counted in polls, however late a busy machine runs them, and however many it then runs at once: the first
    // after the change shows it, so none had finished before. -1: never.
    const auto pollsBeforeShown = [&] (int value)
    {
        firstRepaint->polls = -1;
        const auto before = rig.pollCount();
        rig.processor.setParam (0, cut, value);
        pumpMessagesUntil ([&]
                           {
                               return firstRepaint->polls >= 0;
                           });
        return firstRepaint->polls >= 0 ? firstRepaint->polls - before : -1;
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

    EXPECT_EQ (pollsBeforeShown (10), 0) << "no window";
    EXPECT_TRUE (rig.timerPolls()) << "no window";

    // Beside the screen, where the display's real pointer, which other test programs move, never hovers a control.
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    rig.editor->setTopLeftPosition (screen.getRight() + 100, screen.getY());
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    rig.poll (200);
    EXPECT_EQ (pollsBeforeShown (20), 0) << "a shown window";
    EXPECT_EQ (pollsBeforeShown (30), 0) << "a shown window";

    rig.processor.firmwareVersion = 2;
    rig.poll (100);
    EXPECT_TRUE (selectsOfferWhatTheFirmwareHolds()) << "a shown window";

    // The timer, which only watched the frames, polls at the poll's pace again once they stop.
    rig.editor->removeFromDesktop();
    EXPECT_EQ (pollsBeforeShown (40), 0) << "the window gone";
    EXPECT_TRUE (rig.timerPolls()) << "the window gone";
    EXPECT_EQ (pollsBeforeShown (50), 0) << "the window gone";
}

// Tips come from the pointer's own events over the editor, with a tooltip window's delay, placement and look, and
// show whether or not the process has the keyboard focus.
TEST (EditorIdle, TooltipsShowFromThePointersEventsOverTheEditor)
{
    EditorRig rig;

    // Beside the screen, where the display's real pointer, which other test programs move, never sends the window
    // an event: the test's own events are all it hears of the pointer.
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    rig.editor->setTopLeftPosition (screen.getRight() + 100, screen.getY());
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    rig.poll (100);
    auto* peer = rig.editor->getPeer();
    ASSERT_NE (peer, nullptr);

    auto& a = rig.button ("A");
    auto& b = rig.button ("B");

    const auto pointTo = [&] (juce::Point<int> screenPosition, juce::ModifierKeys buttons = noButtons)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (screenPosition.toFloat()),
                                buttons,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };

    TipWindow* window = nullptr;

    for (auto* child : rig.editor->getChildren())
        if (auto* tipWindow = dynamic_cast<TipWindow*> (child))
            window = tipWindow;

    ASSERT_NE (window, nullptr);
    EXPECT_EQ (&window->getLookAndFeel(), &rig.editor->getLookAndFeel());

    const auto tip = [window]
    {
        return window->isVisible() ? window->getText() : juce::String();
    };

    const auto outside = rig.editor->getScreenBounds().getBottomRight() + juce::Point<int> (20, 20);
    pointTo (outside);
    rig.poll (100);
    EXPECT_EQ (tip(), "");

    // A tip is due once the pointer has rested on its component; a loaded machine may show it late, never early.
    const auto movedAt = juce::Time::getMillisecondCounter();
    pointTo (a.getScreenBounds().getCentre());
    auto shownAfter = -1;

    pumpMessagesUntil ([&]
                       {
                           if (tip().isEmpty())
                               return false;

                           shownAfter = (int) (juce::Time::getMillisecondCounter() - movedAt);
                           return true;
                       });

    ASSERT_EQ (tip(), a.getTooltip());
    EXPECT_GE (shownAfter, PointerTips::restDelay);
    EXPECT_TRUE (window->getScreenBounds().intersects (a.getScreenBounds().expanded (40)));

    // A slow move on the same control leaves the tip where it is; the next control with a tip shows its own at once.
    const auto shownArea = window->getScreenBounds();
    pointTo (a.getScreenBounds().getCentre() + juce::Point<int> (2, 1));
    EXPECT_EQ (tip(), a.getTooltip());
    EXPECT_EQ (window->getScreenBounds(), shownArea);
    pointTo (b.getScreenBounds().getCentre());
    EXPECT_EQ (tip(), b.getTooltip());

    // A press hides it, and it stays hidden while the pointer rests where it pressed; moving off that point, the
    // pointer has rested long enough.
    pointTo (b.getScreenBounds().getCentre(), leftButton);
    EXPECT_EQ (tip(), "");
    pointTo (b.getScreenBounds().getCentre());
    rig.poll (PointerTips::restDelay + 300);
    EXPECT_EQ (tip(), "");
    pointTo (b.getScreenBounds().getCentre() + juce::Point<int> (1, 0));
    EXPECT_EQ (tip(), b.getTooltip());

    // The status line's tip follows its text under a resting pointer.
    auto& status = rig.statusLabel();
    pointTo (status.getScreenBounds().getCentre());
    EXPECT_EQ (tip(), status.getTooltip());
    rig.processor.setStatus ("Program sent");
    rig.editor->updateStatus();
    EXPECT_TRUE (tip().contains ("Program sent")) << tip();

    // Leaving the window hides it.
    pointTo (outside);
    EXPECT_EQ (tip(), "");
    rig.poll (PointerTips::restDelay + 300);
    EXPECT_EQ (tip(), "");
}
