/*
 * Checks the dialog that saves a section's values into clipboard slots, loads them back and
 * renames the slots. A click or an editor callback goes to the dialog, which acts on the library
 * and on the processor's current part; the tests then compare parameter values and slots. The
 * library writes its file in the background, so a test waits for the save before it relies on it,
 * and looks again after a load before it reads the parameters. The dialog's close action only
 * counts, and the test owns the dialog.
 */
#include "OverlayTestSupport.h"

#include "ClipSection.h"
#include "LibraryEdit.h"
#include "MessagePump.h"
#include "overlays/ClipDialog.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
    std::vector<int> indexesOf (const std::vector<const char*>& ids)
    {
        std::vector<int> indexes;
        for (const auto* id : ids)
            indexes.push_back (findParam (id));
        return indexes;
    }

    // Instances count from 0, so oscillator 1 is instance 0. The result refers to the section's
    // own list and is not a copy.
    const auto& oscIds (int instance) { return findClipSection ("osc")->instances[(size_t) instance]; }

    struct ClipFixture : ::testing::Test
    {
        // The caller owns the dialog and must let it go before the fixture, whose rig and counter
        // it uses.
        std::unique_ptr<ClipDialog> open (const juce::String& key, int instance)
        {
            auto dialog = std::make_unique<ClipDialog> (rig.processor, key, instance, [this]
                                                        {
                                                            ++closes;
                                                        });
            dialog->setSize (1280, 794);
            return dialog;
        }

        std::vector<int> values (int part, const std::vector<const char*>& ids)
        {
            std::vector<int> result;
            for (auto index : indexesOf (ids))
                result.push_back (rig.processor.getParam (part, index));
            return result;
        }

        // Puts each parameter at one end of its own range, so that two sets filled differently are
        // easy to tell apart.
        void setAll (int part, const std::vector<const char*>& ids, bool highest)
        {
            for (auto index : indexesOf (ids))
            {
                const auto& def = paramDefs()[(size_t) index];
                rig.processor.setParam (part, index, highest ? def.rangeMax() : def.rangeMin());
            }
        }

        OverlayRig rig;
        int closes = 0;
    };

    std::vector<ui::TextField*> names (ClipDialog& d) { return childrenOfType<ui::TextField> (d); }

    // Buttons of one kind share their text in all rows, so the row is the position among them in
    // child order. A row that does not exist makes at() throw.
    juce::Button& rowButton (ClipDialog& d, const juce::String& text, int row)
    {
        std::vector<juce::Button*> found;
        for (auto* b : childrenOfType<juce::TextButton> (d))
            if (b->getButtonText() == text)
                found.push_back (b);

        return *found.at ((size_t) row);
    }
} // namespace

TEST_F (ClipFixture, SavedFromOscillatorOneLoadsIntoOscillatorThreeOfPartB)
{
    // Only the source is at its highest values. The other three sets are at their lowest, so a
    // load into the wrong part or the wrong oscillator would show.
    setAll (0, oscIds (0), true);
    setAll (1, oscIds (0), false);
    setAll (1, oscIds (2), false);
    setAll (0, oscIds (2), false);

    rig.processor.currentPart = 0;
    auto saving = open ("osc", 0);
    EXPECT_FALSE (rowButton (*saving, ClipDialog::loadText, 1).isEnabled()) << "an empty slot cannot be loaded";
    click (rowButton (*saving, ClipDialog::saveText, 1));
    // The load further down reads the settings file, so the slot has to be written by then.
    rig.library().waitUntilSaved (10000);

    const auto& slot = rig.library().clipboardsFor ("osc")[1];
    EXPECT_EQ (slot.values, values (0, oscIds (0)));
    EXPECT_EQ (slot.name, "Entry 2") << "saving keeps the name";
    EXPECT_EQ (closes, 1);

    // The dialog is given an instance but no part: the target part is the processor's current one.
    rig.processor.currentPart = 1;
    auto loading = open ("osc", 2);
    ASSERT_TRUE (rowButton (*loading, ClipDialog::loadText, 1).isEnabled());
    click (rowButton (*loading, ClipDialog::loadText, 1));
    EXPECT_TRUE (lookAgain (rig.library())); // what is loaded is read from the settings file first, at a look before this one

    EXPECT_EQ (values (1, oscIds (2)), values (0, oscIds (0)));
    EXPECT_NE (values (0, oscIds (2)), values (0, oscIds (0))) << "part A keeps its oscillator 3";
    EXPECT_NE (values (1, oscIds (0)), values (0, oscIds (0))) << "part B keeps its oscillator 1";
    EXPECT_EQ (closes, 2);
}

TEST_F (ClipFixture, LoadsAsManyValuesAsBothTheSlotAndTheSectionHave)
{
    struct Case
    {
        int storedCount;
        int changedCount;
    };

    const auto& ids = oscIds (1);

    // The section has five values. With three stored, the first three change and the last two keep
    // their lowest values; with seven stored, five are used and the two extra ones are ignored.
    for (const auto c : { Case { 3, 3 }, Case { 7, 5 } })
    {
        SCOPED_TRACE (juce::String (c.storedCount) + " stored values");
        setAll (0, ids, false);
        const auto lowest = values (0, ids);

        std::vector<int> stored;
        // Stored values past the end of the section have no parameter to take a range from, so
        // they get a plain 99.
        for (int k = 0; k < c.storedCount; ++k)
            stored.push_back (k < (int) ids.size() ? paramDefs()[(size_t) findParam (ids[(size_t) k])].rangeMax() : 99);

        rig.store ("osc", 0, { "Entry 1", stored });
        // The dialog is a temporary and lives to the end of this statement, which includes the
        // messages that click pumps.
        click (rowButton (*open ("osc", 1), ClipDialog::loadText, 0));
        EXPECT_TRUE (lookAgain (rig.library()));

        const auto after = values (0, ids);
        for (size_t k = 0; k < ids.size(); ++k)
            EXPECT_EQ (after[k], (int) k < c.changedCount ? stored[k] : lowest[k]) << ids[k];
    }
}

TEST_F (ClipFixture, NamesTakeTwentyFourCharactersAndReturnAlwaysSaves)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;

    auto dialog = open ("env", 1);
    auto& editor = *names (*dialog).at (4);
    EXPECT_EQ (editor.getText(), "Entry 5");

    editor.setText ({}, false);
    editor.showEditor();
    // Thirty characters go in as if typed and the first 24 stay, up to the x. The field was
    // emptied before, so the old name takes up none of them.
    editor.getCurrentTextEditor()->insertTextAtCaret ("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ (editor.getText(), "abcdefghijklmnopqrstuvwx");

    rig.library().addChangeListener (&changes);
    editor.onReturnKey();
    // The second Return comes with the name unchanged and must do no harm.
    editor.onReturnKey();
    pumpMessages();
    // The listener is local to this test while the library belongs to the fixture, so it has to be
    // taken off before it goes out of scope.
    rig.library().removeChangeListener (&changes);

    EXPECT_EQ (rig.library().clipboardsFor ("env")[4].name, "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ (rig.reread()->clipboardsFor ("env")[4].name, "abcdefghijklmnopqrstuvwx");
    // A juce::ChangeBroadcaster merges messages sent close together, so two saves may arrive as
    // one call.
    EXPECT_GE (changes.count, 1);
    EXPECT_EQ (closes, 0) << "renaming keeps the overlay";
}

TEST_F (ClipFixture, ActsOnTheSetsOfTheLibraryAtTheMomentOfTheClick)
{
    // Opened before the reset on purpose: a dialog that held on to the slots it found at the start
    // would now act on old ones.
    auto dialog = open ("lfo", 0);

    // Another instance's Setup resets the clipboards while this overlay is open.
    edit (rig.library(), [] (LibraryContent& l)
          {
              l.clipboards.reset();
          });

    names (*dialog)[0]->setText ("Wobble", false);
    // Leaving the field saves the name just as Return does. The callback is called by hand, since
    // setText was told not to notify.
    names (*dialog)[0]->onFocusLost();
    click (rowButton (*dialog, ClipDialog::saveText, 3));
    rig.library().waitUntilSaved (10000);

    EXPECT_EQ (rig.library().clipboardsFor ("lfo")[0].name, "Wobble");
    EXPECT_EQ (rig.library().clipboardsFor ("lfo")[3].values, values (0, findClipSection ("lfo")->instances[0]));
}

TEST_F (ClipFixture, ShowsTheTargetInstanceOnlyForSectionsWithSeveral)
{
    // The target line is the only text drawn at its height, left of the name editors.
    auto textRowHasInk = [] (ClipDialog& d)
    {
        // The strip lies within the panel, so a pixel in another colour than the panel's
        // background can only come from text.
        const auto image = d.createComponentSnapshot ({ 436, 260, 300, 16 }, false, 1.0f);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! looksLike (image.getPixelAt (x, y), juce::Colour (Palette::panelBackground)))
                    return true;
        return false;
    };

    EXPECT_TRUE (textRowHasInk (*open ("env", 1)));
    EXPECT_FALSE (textRowHasInk (*open ("filter", 0)));
}
