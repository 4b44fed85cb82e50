#include "LibrarianRig.h"

#include "Look.h"
#include "ui/Palette.h"

namespace
{
    juce::Colour pixel (juce::Component& component, int x, int y)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }

    /** How many columns of the image hold a pixel of the colour: the width the drawn label spans. */
    int inkedColumns (const juce::Image& image, juce::Colour ink)
    {
        int columns = 0;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            for (int y = 0; y < image.getHeight(); ++y)
            {
                if (image.getPixelAt (x, y).withAlpha (1.0f) == ink)
                {
                    ++columns;
                    break;
                }
            }
        }

        return columns;
    }
} // namespace

TEST_F (LibrarianTest, RowsAndHolderFollowTheBank)
{
    auto& empty = column (0);
    EXPECT_TRUE (empty.getRows().empty());
    EXPECT_EQ (empty.getRowsHolder().getHeight(), empty.getViewport().getHeight());

    juce::StringArray names;
    for (int i = 0; i < 25; ++i)
        names.add ("P" + juce::String (i));
    addPrograms (1, names);

    // The viewport's 576 pixels show rows 0 to 19; two more are made below them.
    auto& full = column (1);
    EXPECT_EQ (shownIndexes (1), indexRange (0, 22));
    EXPECT_EQ (full.getRowsHolder().getHeight(), 750);
    EXPECT_EQ (full.getRowsHolder().getWidth(), full.getViewport().getMaximumVisibleWidth());
    EXPECT_LT (full.getRowsHolder().getWidth(), full.getViewport().getWidth()) << "room for the vertical scroll bar";
    EXPECT_FALSE (full.getViewport().getHorizontalScrollBar().isVisible());
    EXPECT_EQ (row (1, 7).getNameEditor().getText(), "P7");
    EXPECT_EQ (row (1, 7).getCategoryBox().getSelectedId(), 8);

    full.getViewport().setViewPosition (0, 1000);
    EXPECT_EQ (full.getViewport().getViewPositionY(), 750 - 576);
    EXPECT_EQ (shownIndexes (1), indexRange (3, 25));
    EXPECT_EQ (row (1, 24).getBounds(), juce::Rectangle<int> (0, 720, full.getRowsHolder().getWidth(), 30));
    EXPECT_EQ (row (1, 24).getNameEditor().getText(), "P24");

    const struct Case
    {
        int index;
        const char* text;
    } numbers[] { { 0, "001" }, { 9, "010" }, { 998, "999" }, { 999, "1000" }, { 9999, "10000" } };
    for (const auto& c : numbers)
        EXPECT_EQ (BankColumn::Row::numberText (c.index), c.text);
}

// A row's own mouse-down changes the selection, and the change message must not destroy the row before the
// drag threshold is reached; neither may any other change while the button is down.
TEST_F (LibrarianTest, PressedRowSurvivesChangeMessages)
{
    addPrograms (0, { "One", "Two", "Three", "Four", "Five" });
    auto* pressed = &row (0, 4);

    pressRow (*pressed);
    deliver();

    ASSERT_EQ (column (0).getRows().size(), 5u);
    EXPECT_EQ (&row (0, 4), pressed);
    EXPECT_TRUE (pressed->isShownSelected());

    // Another instance removes programs while the button is still down: the pressed row stays, the others follow.
    edit (library(), [] (LibraryContent& l)
          {
              l.banks[0].entries.erase (l.banks[0].entries.begin(), l.banks[0].entries.begin() + 2);
          });
    deliver();

    EXPECT_EQ (shownIndexes (0), std::vector<int> ({ 0, 1, 2, 4 }));
    EXPECT_EQ (&row (0, 4), pressed);
    EXPECT_EQ (row (0, 0).getNameEditor().getText(), "Three") << "rows that still have an entry are updated";

    release();
    waitForRows (0, indexRange (0, 3));
    EXPECT_EQ (shownIndexes (0), indexRange (0, 3));
}

// Rows don't wait for the mouse: only the row the press started on does.
TEST_F (LibrarianTest, APageBuiltWhileAButtonIsDownShowsItsRows)
{
    addPrograms (0, { "One", "Two", "Three" });

    juce::ModifierKeys::currentModifiers = leftButton;
    Page another (processor());
    EXPECT_EQ (another.view->getColumn (0).getRows().size(), 3u);

    release();
    pumpMessages (150);
    EXPECT_EQ (another.view->getColumn (0).getRows().size(), 3u);
}

TEST_F (LibrarianTest, NameBeingTypedOutlivesOtherChanges)
{
    addPrograms (0, { "One", "Two" });
    auto& editor = row (0, 1).getNameEditor();
    editor.setText ("Typed", true);

    edit (library(), [] (LibraryContent& l)
          {
              renameProgram (l.banks[0], 1, "Other");
          });
    deliver();
    EXPECT_EQ (editor.getText(), "Typed");

    row (0, 1).renameProgram();
    EXPECT_EQ (namesIn (0), juce::StringArray ({ "One", "Typed" }));
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) library().banks[0].entries[1].data.data() + 8, 8), "Typed   ");

    // What the synth can't show is stored its way, and the row shows what was stored.
    editor.setText ("Ab~", true);
    row (0, 1).renameProgram();
    EXPECT_EQ (editor.getText(), "Abz");
}

TEST_F (LibrarianTest, DragStartsBeyondFourPixelsWithTheSelection)
{
    addPrograms (2, { "One", "Two", "Three", "Four" });
    ProgramDragRecorder recorder;

    const struct Case
    {
        const char* what;
        juce::ModifierKeys keys;
        juce::Point<float> to;
        bool drags;
        const char* selection;
    } cases[] {
        { "four pixels are a click", {}, { 14.0f, 15.0f }, false, "One,Two,Three*,Four" },
        { "five pixels drag", {}, { 13.0f, 19.0f }, true, "One,Two,Three*,Four" },
        { "a Shift press keeps the range", juce::ModifierKeys::shiftModifier, { 10.0f, 25.0f }, true, "One,Two*,Three*,Four" },
        { "a row outside the selection becomes it", juce::ModifierKeys::ctrlModifier, { 10.0f, 25.0f }, true, "One,Two,Three*,Four" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        recorder.drags.clear();
        library().selectProgram (2, 1, false, false); // "Two" selected, the anchor on it
        auto& target = row (2, 2);

        pressRow (target, c.keys);
        if (c.keys.isCtrlDown())
            library().selectProgram (2, 1, false, false); // the Ctrl press toggled "Three" on; leave only "Two"
        target.mouseDrag (mouseEvent (target, c.to, leftButton, juce::Point<float> (10.0f, 15.0f)));
        if (c.drags)
            target.mouseDrag (mouseEvent (target, c.to + juce::Point<float> (20.0f, 0.0f), leftButton, juce::Point<float> (10.0f, 15.0f)));
        release();

        ASSERT_EQ (recorder.drags.size(), c.drags ? 1u : 0u) << "one drag per press";
        if (c.drags)
        {
            EXPECT_EQ (recorder.drags[0].first, "prog:2");
            EXPECT_EQ (recorder.drags[0].second, &target);
        }
        EXPECT_EQ (namesIn (2).joinIntoString (","), c.selection);
    }
}

TEST_F (LibrarianTest, DropIndexFollowsThePointerAndTheBarMarksIt)
{
    juce::StringArray names;
    for (int i = 0; i < 40; ++i)
        names.add ("P" + juce::String (i + 1));
    addPrograms (1, names);

    auto& target = column (1);
    const auto top = target.getViewport().getY();
    const auto over = [&] (int y)
    {
        target.itemDragMove ({ "prog:0", nullptr, { 100, y } });
        return target.getDropIndex();
    };

    EXPECT_EQ (over (top + 14), 0);
    EXPECT_EQ (over (top + 16), 1);
    EXPECT_EQ (over (top - 100), 0);
    EXPECT_EQ (over (top + 5000), 40);

    // Scrolled down, a gap above the visible rows is marked at the viewport's top edge.
    target.getViewport().setViewPosition (0, 300);
    EXPECT_EQ (over (top + 14), 10);
    target.itemDragMove ({ "prog:0", nullptr, { 100, top + 14 } });
    target.getViewport().setViewPosition (0, 600);
    EXPECT_EQ (pixel (target, 100, top), juce::Colour (Palette::partA));

    target.itemDragExit ({ "prog:0", nullptr, {} });
    EXPECT_EQ (target.getDropIndex(), -1);
    EXPECT_NE (pixel (target, 100, top), juce::Colour (Palette::partA));
}

TEST_F (LibrarianTest, DropMovesTheSourceBanksSelection)
{
    addPrograms (0, { "1", "2", "3", "4", "5" });
    addPrograms (1, { "a", "b" });
    library().selectProgram (0, 1, false, false);
    library().selectProgram (0, 2, true, false);
    deliver();

    auto& target = column (1);
    EXPECT_TRUE (target.isInterestedInDragSource ({ "prog:0", nullptr, {} }));
    EXPECT_FALSE (target.isInterestedInDragSource ({ "clip:osc1:1", nullptr, {} }));
    EXPECT_FALSE (target.isInterestedInDragSource ({ "mod:3", nullptr, {} }));

    // A bank no column shows is no source.
    target.itemDragMove ({ "prog:5", nullptr, { 100, target.getViewport().getY() } });
    target.dropPrograms ("prog:5", false);
    EXPECT_EQ (target.getDropIndex(), -1);
    EXPECT_EQ (namesIn (1), juce::StringArray ({ "a", "b" }));

    target.itemDragMove ({ "prog:0", nullptr, { 100, target.getViewport().getY() + 31 } });
    target.itemDropped ({ "prog:0", nullptr, { 100, target.getViewport().getY() + 31 } });
    deliver();

    EXPECT_EQ (namesIn (0), juce::StringArray ({ "1", "4", "5" }));
    EXPECT_EQ (namesIn (1), juce::StringArray ({ "a", "2", "3", "b" }));
    EXPECT_EQ (column (0).getRows().size(), 3u);
    EXPECT_EQ (row (1, 1).getNameEditor().getText(), "2");

    // Copy within the bank: appended without a drop index.
    library().selectProgram (1, 0, false, false);
    target.dropPrograms ("prog:1", true);
    deliver();
    EXPECT_EQ (namesIn (1), juce::StringArray ({ "a", "2", "3", "b", "a" }));
}

TEST_F (LibrarianTest, SelectedRowIsPaintedWithTheOutlineColour)
{
    addPrograms (0, { "One", "Two" });
    pressRow (row (0, 1));
    release();
    deliver();

    EXPECT_EQ (pixel (row (0, 1), 2, 15), juce::Colour (Palette::outline));
    EXPECT_NE (pixel (row (0, 0), 2, 15), juce::Colour (Palette::outline));
}

// A row's SYX button is 34 pixels wide: with JUCE's own insets its label didn't fit and was drawn as "...".
TEST_F (LibrarianTest, TheSyxLabelFitsItsButton)
{
    addPrograms (0, { "One" });
    auto& look = getSharedLook();
    page->setLookAndFeel (&look);

    auto& syx = row (0, 0).getSyxButton();
    const auto labelWidth = look.getTextButtonFont (syx, syx.getHeight()).getStringWidthFloat (syx.getButtonText());
    EXPECT_LE (labelWidth, (float) Look::wideLabelArea (syx).getWidth());

    // Drawn, the label spans most of its width at any scale; "..." spans a few pixels.
    for (const auto scale : { 0.75f, 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto image = syx.createComponentSnapshot (syx.getLocalBounds(), true, scale);
        EXPECT_GT ((float) inkedColumns (image, syx.findColour (juce::TextButton::textColourOffId)), labelWidth * scale * 0.75f);
    }

    page->setLookAndFeel (nullptr);
}
