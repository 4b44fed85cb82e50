#include "ModViewSupport.h"
#include "mmod/RingOverlay.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int cutoff = 13;
    constexpr int sustain1 = 28; // a destination firmware 2 lacks
    constexpr float dialRadius = 25.0f;

    /** An overlay that records where it asks to be repainted, once told to: its own repaints, not those of a
        window settling, which a busy machine may deliver late. Recording, it draws nothing. */
    struct CountingOverlay : mmod::RingOverlay
    {
        using RingOverlay::RingOverlay;

        void recordRepaints() { setCachedComponentImage (new Recorder (*this)); }

        juce::RectangleList<int> repainted;

    private:
        struct Recorder : juce::CachedComponentImage
        {
            explicit Recorder (CountingOverlay& o) : owner (o) {}

            void paint (juce::Graphics&) override {}
            bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
            bool invalidate (const juce::Rectangle<int>& area) override { return owner.repainted.add (area), false; }
            void releaseResources() override {}

            CountingOverlay& owner;
        };
    };

    /**
        A page with two knob-sized components: one on the page, one on a tab page that can be hidden. Their dials
        have radius 25 around (30, 30) of the knob: (50, 50) and (250, 50) on the page.
    */
    struct RingPage : ProcessorRig
    {
        RingPage()
        {
            page.setBounds (0, 0, 400, 300);
            tabPage.setBounds (200, 0, 200, 300);
            knobA.setBounds (20, 20, 60, 86);
            knobB.setBounds (20, 20, 60, 86);
            page.addAndMakeVisible (knobA);
            page.addAndMakeVisible (tabPage);
            tabPage.addAndMakeVisible (knobB);

            overlay.addTarget (target (knobA, cutoff));
            overlay.addTarget (target (knobB, sustain1));
            page.addAndMakeVisible (overlay);
            overlay.setBounds (page.getLocalBounds());
        }

        ~RingPage() override
        {
            juce::ModifierKeys::currentModifiers = {};
        }

        static mmod::RingOverlay::Target target (juce::Component& knob, int destination)
        {
            mmod::RingOverlay::Target t;
            t.knob = &knob;
            t.destination = destination;
            t.valueAngle = []
            {
                return 0.0f;
            };
            t.radius = []
            {
                return dialRadius;
            };
            t.centre = []
            {
                return juce::Point<float> (30.0f, 30.0f);
            };
            return t;
        }

        void press (juce::Point<float> at, juce::ModifierKeys mods = {})
        {
            down = at;
            overlay.mouseDown (mouseEvent (overlay, at, mods));
        }

        void dragBy (float dy, juce::ModifierKeys mods = {})
        {
            overlay.mouseDrag (mouseEvent (overlay, down + juce::Point<float> (0.0f, dy), mods, down));
        }

        juce::Component page, tabPage, knobA, knobB;
        CountingOverlay overlay { processor };
        FakeMenus menus;
        juce::Point<float> down;
    };

    struct RingSummary
    {
        int slot;
        float x, y, radius;

        bool operator== (const RingSummary& o) const { return slot == o.slot && x == o.x && y == o.y && radius == o.radius; }
    };

    std::vector<RingSummary> summary (const mmod::RingOverlay& overlay)
    {
        std::vector<RingSummary> result;

        for (auto& ring : overlay.collectRings())
            result.push_back ({ ring.slot, ring.centre.x, ring.centre.y, ring.radius });

        return result;
    }

    using Summary = std::vector<RingSummary>;
    const juce::Point<float> onRingA { 50.0f + dialRadius + 4.0f, 50.0f }; // the innermost ring of knob A, 3 o'clock
} // namespace

TEST (RingOverlay, RingsGrowOutwardInSlotOrderOnVisibleKnobsOnly)
{
    RingPage rig;
    EXPECT_TRUE (rig.overlay.collectRings().empty());
    EXPECT_FALSE (rig.overlay.hitTest (79, 50));

    setRoute (rig.processor, 0, 5, 12, cutoff, 10);
    setRoute (rig.processor, 0, 2, 1, cutoff, -30);
    setRoute (rig.processor, 0, 7, 18, sustain1, 5);
    setRoute (rig.processor, 0, 8, 3, 14, 5); // no knob for it here

    EXPECT_EQ (summary (rig.overlay), (Summary { { 2, 50, 50, 29 }, { 5, 50, 50, 33.5f }, { 7, 250, 50, 29 } }));

    rig.tabPage.setVisible (false);
    EXPECT_EQ (summary (rig.overlay), (Summary { { 2, 50, 50, 29 }, { 5, 50, 50, 33.5f } }));

    rig.tabPage.setVisible (true);
    rig.processor.firmwareVersion = 2;
    EXPECT_EQ (summary (rig.overlay), (Summary { { 2, 50, 50, 29 }, { 5, 50, 50, 33.5f } }));

    // The other part's routes are not this part's rings.
    rig.processor.firmwareVersion = 3;
    rig.processor.currentPart = 1;
    EXPECT_TRUE (rig.overlay.collectRings().empty());
}

TEST (RingOverlay, MouseReachesARingWithinFourPixels)
{
    RingPage rig;
    setRoute (rig.processor, 0, 0, 1, cutoff, 20);

    const struct Case
    {
        int x;
        bool hit;
    } cases[] {
        { 79, true }, // on the ring
        { 83, true }, // 4 px outside
        { 84, false }, // 5 px outside
        { 75, true }, // 4 px inside
        { 74, false }, // 5 px inside: the knob's own dial
        { 50, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (rig.overlay.findRingAt ({ (float) c.x, 50.0f }).has_value(), c.hit);
        EXPECT_EQ (rig.overlay.hitTest (c.x, 50), c.hit);
    }

    // A ring drag keeps the mouse wherever it goes, until the release.
    rig.press (onRingA);
    EXPECT_TRUE (rig.overlay.hitTest (300, 250));
    rig.overlay.mouseUp (mouseEvent (rig.overlay, onRingA, noButtons));
    EXPECT_FALSE (rig.overlay.hitTest (300, 250));
}

TEST (RingOverlay, DraggingUpRaisesTheAmountWithinItsRange)
{
    const struct Case
    {
        int start;
        float dy;
        bool shift;
        int raw;
    } cases[] {
        { 10, -20.0f, false, 158 },
        { 10, -20.0f, true, 143 },
        { 10, 20.0f, false, 118 },
        { 90, -20.0f, false, 227 },
        { -90, 20.0f, false, 29 },
        { -99, -800.0f, true, 227 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + juce::String (c.dy) + (c.shift ? " shift" : ""));
        RingPage rig;
        setRoute (rig.processor, 0, 3, 1, cutoff, c.start);
        const juce::ModifierKeys mods (c.shift ? juce::ModifierKeys::shiftModifier : 0);

        rig.press (onRingA);
        rig.dragBy (c.dy / 2.0f, mods);
        rig.dragBy (c.dy, mods);

        EXPECT_EQ (rawAmount (rig.processor, 0, 3), c.raw);
    }
}

TEST (RingOverlay, DoubleClickSetsZeroOnARingOnly)
{
    RingPage rig;
    setRoute (rig.processor, 0, 3, 1, cutoff, 40);

    rig.overlay.mouseDoubleClick (mouseEvent (rig.overlay, { 90.0f, 50.0f }, noButtons));
    EXPECT_EQ (rawAmount (rig.processor, 0, 3), 168);

    rig.overlay.mouseDoubleClick (mouseEvent (rig.overlay, onRingA, noButtons));
    EXPECT_EQ (rawAmount (rig.processor, 0, 3), 128);
}

TEST (RingOverlay, MenuActsOnTheRouteAsItWasAtTheClick)
{
    const struct Case
    {
        int amount, item, source, raw;
    } cases[] {
        { -99, 1, 1, 227 }, // Invert
        { 99, 1, 1, 29 },
        { 30, 1, 1, 98 },
        { 30, 2, 1, 128 }, // Set to 0
        { 30, 3, 0, 158 }, // Remove: the destination and amount stay
        { 30, 0, 1, 158 }, // dismissed
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.amount) + " item " + juce::String (c.item));
        RingPage rig;
        setRoute (rig.processor, 0, 6, 1, cutoff, c.amount);

        rig.press (onRingA, juce::ModifierKeys::rightButtonModifier);
        // A right-click never starts a ring drag.
        rig.dragBy (-20.0f, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (rawAmount (rig.processor, 0, 6), c.amount + 128);

        EXPECT_EQ (rig.menus.lastMenu(),
                   juce::StringArray ("[Note " + juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x92")) + " Cutoff]",
                                      "1 Invert",
                                      "2 Set to 0",
                                      "3 Remove"));
        rig.menus.choose (c.item);

        const auto& slot = modSlotParams()[6];
        EXPECT_EQ (rig.processor.getParam (0, slot.source), c.source);
        EXPECT_EQ (rig.processor.getParam (0, slot.destination), cutoff);
        EXPECT_EQ (rig.processor.getParam (0, slot.amount), c.raw);
    }
}

TEST (RingOverlay, MenuAnsweredAfterTheOverlayClosedDoesNothing)
{
    ProcessorRig rig;
    FakeMenus menus;
    juce::Component page, knob;
    knob.setBounds (20, 20, 60, 86);
    page.addAndMakeVisible (knob);
    setRoute (rig.processor, 0, 0, 1, cutoff, 30);

    auto overlay = std::make_unique<mmod::RingOverlay> (rig.processor);
    overlay->addTarget (RingPage::target (knob, cutoff));
    page.addAndMakeVisible (*overlay);
    overlay->setBounds (0, 0, 400, 300);
    overlay->mouseDown (mouseEvent (*overlay, onRingA, rightButton));

    overlay.reset();
    menus.choose (3);
    EXPECT_EQ (rig.processor.activeRoutes (0).size(), 1u);
}

TEST (RingOverlay, AHighlightedSourceDimsTheOthers)
{
    RingPage rig;
    setRoute (rig.processor, 0, 0, 1, cutoff, 50);
    setRoute (rig.processor, 0, 1, 12, sustain1, 50);

    // Both value arcs run clockwise from 12 o'clock past 3 o'clock, where the alpha is read.
    const auto alphas = [&]
    {
        const auto image = rig.overlay.createComponentSnapshot (rig.overlay.getLocalBounds(), true, 1.0f);
        return std::pair<int, int> (image.getPixelAt (79, 50).getAlpha(), image.getPixelAt (279, 50).getAlpha());
    };

    EXPECT_EQ (alphas(), std::pair (255, 255));
    rig.overlay.setHighlightedSource (12);
    const auto [other, highlighted] = alphas();
    EXPECT_NEAR (other, 97, 2); // the value arc's 89 over its track's 13
    EXPECT_EQ (highlighted, 255);
    rig.overlay.setHighlightedSource (std::nullopt);
    EXPECT_EQ (alphas(), std::pair (255, 255));
}

TEST (RingOverlay, IdleRingsCostNoRepaint)
{
    RingPage rig;
    setRoute (rig.processor, 0, 0, 1, cutoff, 50);
    rig.overlay.recordRepaints();
    rig.page.addToDesktop (0);
    rig.page.setVisible (true);
    pumpMessages (600); // the window settles
    rig.overlay.poll(); // the rings of the window shown, however late the timer

    // The timer's looks, and one that surely comes, however few of them a busy machine runs.
    rig.overlay.repainted.clear();
    pumpMessages (300);
    rig.overlay.poll();
    EXPECT_TRUE (rig.overlay.repainted.isEmpty()) << "repainted " << rig.overlay.repainted.getBounds().toString();

    // An edit made elsewhere shows at the next tick, repainting around the ring only.
    rig.processor.setParam (0, modSlotParams()[0].amount, 128 - 50);
    pumpMessagesUntil ([&]
                       {
                           return ! rig.overlay.repainted.isEmpty();
                       });
    ASSERT_FALSE (rig.overlay.repainted.isEmpty());
    EXPECT_TRUE (std::any_of (rig.overlay.repainted.begin(), rig.overlay.repainted.end(), [] (auto area)
                              {
                                  return juce::Rectangle<int> (10, 10, 80, 80).contains (area);
                              }))
        << rig.overlay.repainted.getBounds().toString();

    rig.page.removeFromDesktop();
}

// A look that finds nothing the rings come from changed costs nothing; each of those things shows at the next tick.
TEST (RingOverlay, RingsOnTheScreenFollowEverythingTheyComeFrom)
{
    RingPage rig;

    for (int slot = 0; slot < 4; ++slot)
        setRoute (rig.processor, 0, slot, slot + 1, cutoff, 50);

    setRoute (rig.processor, 0, 4, 12, sustain1, 50);
    rig.overlay.recordRepaints();
    rig.page.addToDesktop (0);
    rig.page.setVisible (true);
    pumpMessages (600); // the window settles
    rig.overlay.poll(); // the rings of the window shown, however late the timer

    // Four rings reach 45.5 px from a dial's centre: knob A's leave its bounds, (20, 20, 60, 86), on every side.
    const struct
    {
        const char* change;
        std::function<void()> make;
        std::vector<juce::Point<int>> repainted;
    } cases[] = {
        { "an amount", [&]
          {
              rig.processor.setParam (0, modSlotParams()[0].amount, 128 - 50);
          },
          { { 50, 21 } } },
        { "the firmware", [&]
          {
              rig.processor.firmwareVersion = 2;
          },
          { { 250, 21 } } },
        { "the firmware back", [&]
          {
              rig.processor.firmwareVersion = 3;
          },
          { { 250, 21 } } },
        { "a moved knob", [&]
          {
              rig.knobA.setTopLeftPosition (60, 20);
          },
          { { 8, 50 }, { 132, 50 } } },
        { "the part", [&]
          {
              rig.processor.currentPart = 1;
          },
          { { 90, 8 }, { 250, 21 } } },
    };

    for (const auto& c : cases)
    {
        rig.overlay.repainted.clear();
        pumpMessages (300);
        rig.overlay.poll();
        EXPECT_TRUE (rig.overlay.repainted.isEmpty()) << "idle before " << c.change;

        // The next tick, in place of the timer's: one look shows it.
        c.make();
        rig.overlay.poll();

        for (const auto point : c.repainted)
            EXPECT_TRUE (rig.overlay.repainted.containsPoint (point)) << c.change << " at " << point.toString() << ", repainted " << rig.overlay.repainted.getBounds().toString();
    }

    rig.page.removeFromDesktop();
}
