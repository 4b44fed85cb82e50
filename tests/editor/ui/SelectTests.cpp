/*
 * Checks a drop-down bound to one parameter: what it lists, what a pick writes and what a refresh
 * may change. The tests drive either the combo box or the processor and then look at the other
 * side, calling refresh() after a processor change before they read the box. Item ids count from
 * 1, since JUCE keeps 0 for no selection, so a raw value is the id less one plus the parameter's
 * lowest raw value. Picks go to the processor's current part.
 */
#include "LegacyConversion.h"
#include "Look.h"
#include "MessagePump.h"
#include "WidgetTestSupport.h"
#include "ui/Palette.h"
#include "ui/Select.h"

namespace
{
    // Puts the id before the text, as in "1=Off", so one comparison catches a wrong id as well as
    // a wrong label.
    juce::StringArray itemTexts (const juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (juce::String (box.getItemId (i)) + "=" + box.getItemText (i));

        return texts;
    }

    /** A choice parameter that firmware 2 can't take every value of, other than the filter model. */
    const char* partlyLegacyId()
    {
        const auto& defs = paramDefs();

        for (int index = 0; index < (int) defs.size(); ++index)
        {
            const auto& def = defs[(size_t) index];

            // The null test must come first, because the loop dereferences choices. "fch" is left
            // out because its items must all stay enabled under firmware 2, which the firmware
            // test checks separately.
            if (def.choices != nullptr && juce::String (def.id) != "fch")
                for (int v = 0; v < def.choices->size(); ++v)
                    if (! isLegacyRepresentable (index, v))
                        return def.id;
        }

        return nullptr;
    }

    /** What a host hears of one parameter: gestures begun and ended, and value changes. */
    struct HostEdits final : juce::AudioProcessorParameter::Listener
    {
        // Listens for as long as it lives, so the parameter must outlive it.
        explicit HostEdits (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~HostEdits() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override { ++values; }
        // The conditional yields the member itself, not a copy, so the increment lands in the
        // chosen counter.
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

        juce::AudioProcessorParameter& parameter;
        int begun = 0, ended = 0, values = 0;
    };
} // namespace

TEST (Select, ListsChoicesOrShownNumbers)
{
    struct Case
    {
        const char* id;
        int count;
        juce::StringArray firstItems;
        juce::String lastItem;
    };

    // A numeric range lists highest - lowest + 1 items: "bpm" from 40 to 295 gives 256, "mix" from
    // -24 to 24 gives 49. "drv" shows its first value as Off, so id 128 reads 127.
    const Case cases[] = {
        { "cat", categoryChoices().size(), { "1=" + categoryChoices().text (0), "2=" + categoryChoices().text (1) }, juce::String (categoryChoices().size()) + "=" + categoryChoices().text (categoryChoices().size() - 1) },
        { "drv", 128, { "1=Off", "2=1", "3=2" }, "128=127" },
        { "mix", 49, { "1=-24", "2=-23" }, "49=24" },
        { "bpm", 256, { "1=40", "2=41" }, "256=295" },
    };

    ProcessorRig rig;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ui::Select select (rig.processor, c.id);
        const auto texts = itemTexts (select.box);

        // A wrong count ends the test here, before items are looked up by position.
        ASSERT_EQ (texts.size(), c.count);
        for (int i = 0; i < c.firstItems.size(); ++i)
            EXPECT_EQ (texts[i], c.firstItems[i]);
        EXPECT_EQ (texts[texts.size() - 1], c.lastItem);
        EXPECT_EQ (select.box.getTooltip(), juce::String (paramDefs()[(size_t) findParam (c.id)].name));
    }
}

TEST (Select, PickingAnItemWritesItsRawValue)
{
    ProcessorRig rig;
    ui::Select mix (rig.processor, "mix");
    ui::Select category (rig.processor, "cat");

    // The synchronous notification runs the change handler before the call returns, so the
    // parameter can be read at once. Item 1 is -24, stored as raw 40.
    mix.box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.getParam (0, findParam ("mix")), 40);

    // 30 - 1 + 40 = 69.
    mix.box.setSelectedId (30, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.getParam (0, findParam ("mix")), 69);

    category.box.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.getParam (0, findParam ("cat")), 3);

    // The same select now writes to part 1: the part is looked up at the pick, not fixed at
    // construction. Part 0 must keep its 3.
    rig.processor.currentPart = 1;
    category.box.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.getParam (1, findParam ("cat")), 5);
    EXPECT_EQ (rig.processor.getParam (0, findParam ("cat")), 3);
}

TEST (Select, RefreshShowsTheValueWithoutWritingItBack)
{
    ProcessorRig rig;
    ui::Select select (rig.processor, "mix");
    int changes = 0;
    select.box.onChange = [&]
    {
        ++changes;
    };

    rig.processor.setParam (0, findParam ("mix"), 70);
    select.refresh();

    // 70 - 40 + 1 = 31.
    EXPECT_EQ (select.box.getSelectedId(), 31);
    EXPECT_EQ (changes, 0);
}

// The box delivers a pick from its menu or the arrow keys through the message loop; the editor's poll may
// refresh the select before that, and the pick must still reach the parameter, as one host gesture.
TEST (Select, APickSurvivesARefreshBeforeItsChangeArrivesAsOneGesture)
{
    struct Case
    {
        const char* how;
        std::function<void (juce::ComboBox&)> pick;
        int raw;
    };

    // Both start from raw 70, item 31. The menu picks item 30, raw 69; the down key moves on to
    // item 32, raw 71. Without a notification argument, setSelectedId() tells its listeners later,
    // through the message loop.
    const Case cases[] {
        { "menu", [] (juce::ComboBox& box)
          {
              box.setSelectedId (30);
          },
          69 },
        { "arrow key", [] (juce::ComboBox& box)
          {
              box.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
          },
          71 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        ProcessorRig rig;
        const auto mix = findParam ("mix");
        ui::Select select (rig.processor, "mix");
        rig.processor.setParam (0, mix, 70);
        select.refresh();
        // Attached after the starting value is set, so the counts cover the pick alone.
        HostEdits edits (*rig.processor.getParameters()[mix]);

        c.pick (select.box);
        // The parameter still holds 70 here. A refresh that simply showed it would put the box
        // back on item 31 and lose the pick.
        select.refresh();
        pumpMessages (20);
        select.refresh();
        EXPECT_EQ (rig.processor.getParam (0, mix), c.raw);
        EXPECT_EQ (select.box.getSelectedId(), c.raw - 40 + 1);
        // A second write, say from the refresh that follows delivery, would raise these counts
        // above 1.
        EXPECT_EQ (edits.begun, 1);
        EXPECT_EQ (edits.ended, 1);
        EXPECT_EQ (edits.values, 1);
    }
}

TEST (Select, FirmwareTwoDisablesWhatItCannotHoldAndKeepsTheSelection)
{
    const auto* id = partlyLegacyId();
    ASSERT_NE (id, nullptr);
    const auto index = findParam (id);
    const auto& def = paramDefs()[(size_t) index];

    // -1 means not found yet, and the loop stops at the first match. There is one, since
    // partlyLegacyId() returns only a parameter that has such a value.
    int unrepresentable = -1;
    for (int v = 0; v < def.choices->size() && unrepresentable < 0; ++v)
        if (! isLegacyRepresentable (index, v))
            unrepresentable = v;

    ProcessorRig rig;
    ui::Select select (rig.processor, id);
    ui::Select filterModel (rig.processor, "fch");
    // Set before the switch to firmware 2, so the select already holds a value that is about to be
    // disabled.
    rig.processor.setParam (0, index, unrepresentable);
    select.refresh();

    rig.processor.firmwareVersion = 2;
    select.refresh();
    filterModel.refresh();

    for (int v = 0; v < def.choices->size(); ++v)
        EXPECT_EQ (select.box.isItemEnabled (v + 1), isLegacyRepresentable (index, v)) << id << " " << v;

    // Disabling the selected item must neither clear the selection nor alter the stored value.
    EXPECT_EQ (select.box.getSelectedId(), unrepresentable + 1);
    EXPECT_EQ (rig.processor.getParam (0, index), unrepresentable);

    for (int i = 0; i < filterModel.box.getNumItems(); ++i)
        EXPECT_TRUE (filterModel.box.isItemEnabled (filterModel.box.getItemId (i)));

    // The refresh has to enable items again as well as disable them.
    rig.processor.firmwareVersion = 3;
    select.refresh();
    EXPECT_TRUE (select.box.isItemEnabled (unrepresentable + 1));
}

TEST (Select, CaptionShareSetsTheBoxWidth)
{
    ProcessorRig rig;
    ui::Select captioned (rig.processor, "cat", 45);
    ui::Select bare (rig.processor, "cat");
    captioned.setSize (164, 26);
    bare.setSize (164, 26);

    // The caption takes 45 percent of the width: 164 * 0.45 = 73.8, rounded to 74, which leaves 90
    // for the box.
    EXPECT_EQ (captioned.box.getBounds(), juce::Rectangle<int> (74, 0, 90, 26));
    EXPECT_EQ (bare.box.getBounds(), juce::Rectangle<int> (0, 0, 164, 26));
}

TEST (Select, DrawsCaptionBesideTheLookedBox)
{
    ProcessorRig rig;
    ui::Select select (rig.processor, "cat", 45);
    select.setLookAndFeel (&getSharedLook());
    select.setSize (164, 26);
    select.refresh();

    const auto image = snapshotOf (select);

    // The box starts at x 74, so x 80 falls inside it and x 70, checked below, falls outside.
    EXPECT_TRUE (closeColours (image.getPixelAt (80, 3), juce::Colour (Palette::controlBackground)));
    EXPECT_TRUE (closeColours (image.getPixelAt (164 - 10, 13), juce::Colour (Palette::textSecondary))); // the arrow
    EXPECT_EQ (image.getPixelAt (70, 3).getAlpha(), 0); // the gap between caption and box

    select.setLookAndFeel (nullptr);
}
