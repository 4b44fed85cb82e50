#include "LibrarianRig.h"

// The rows of a column are made only for the programs in view; these follow them through scrolling, changes of
// the bank, and the user's work that must outlive both.
namespace
{
    /** How many separate runs of ink the row's number makes along the line through its middle: a digit 0 makes
        two, a 1 one, and the dots of "..." none. Nothing else is drawn left of the name. */
    int inkRunsThroughNumber (BankColumn::Row& row)
    {
        const auto image = row.createComponentSnapshot (row.getLocalBounds(), true, 1.0f);
        const auto y = image.getHeight() / 2;
        int runs = 0;
        bool inRun = false;

        for (int x = 0; x < 34; ++x)
        {
            // The edges that two narrowed digits share are faint.
            const auto inked = image.getPixelAt (x, y).getAlpha() > 96;
            runs += inked && ! inRun ? 1 : 0;
            inRun = inked;
        }

        return runs;
    }
} // namespace

TEST_F (LibrarianTest, RowsFollowTheViewThroughTenThousandPrograms)
{
    addNumberedPrograms (0, 10000);
    auto& viewport = column (0).getViewport();
    ASSERT_EQ (viewport.getViewHeight(), 576);
    EXPECT_EQ (column (0).getRowsHolder().getHeight(), 300000) << "the scroll bar shows the whole bank";

    const struct Case
    {
        const char* what;
        int viewY, first, end;
    } cases[] {
        { "top", 0, 0, 22 },
        { "a step down", 44, 0, 23 },
        { "middle, on a row's edge", 150000, 4998, 5022 },
        { "middle, one pixel short of a 21st row in view", 150024, 4998, 5022 },
        { "middle, 21 rows in view", 150029, 4998, 5023 },
        { "end", 299424, 9978, 10000 },
        { "back to the top", 0, 0, 22 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        viewport.setViewPosition (0, c.viewY);
        ASSERT_EQ (shownIndexes (0), indexRange (c.first, c.end));

        for (auto& shown : column (0).getRows())
        {
            const auto index = shown->getIndex();
            EXPECT_EQ (shown->getNameEditor().getText(), "P" + juce::String (index + 1));
            EXPECT_EQ (shown->getCategoryBox().getSelectedId(), index % 16 + 1);
            EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (0, 30 * index, column (0).getRowsHolder().getWidth(), 30));
        }
    }

    // The 1000th and the 10,000th programs' numbers are drawn whole.
    viewport.setViewPosition (0, 30 * 990);
    EXPECT_EQ (inkRunsThroughNumber (row (0, 999)), 7) << "1000";
    viewport.setViewPosition (0, 300000);
    EXPECT_EQ (inkRunsThroughNumber (row (0, 9999)), 9) << "10000";
}

TEST_F (LibrarianTest, ChangesAndSortsShowInTheRowsInView)
{
    juce::StringArray names;
    for (int i = 100; i > 0; --i)
        names.add ("P" + juce::String (i));
    addPrograms (0, names);

    auto& viewport = column (0).getViewport();
    viewport.setViewPosition (0, 30 * 40);
    const auto inView = indexRange (38, 62);
    const auto expectNames = [&] (int firstNumber)
    {
        ASSERT_EQ (shownIndexes (0), inView);

        for (auto index : inView)
            EXPECT_EQ (row (0, index).getNameEditor().getText(), "P" + juce::String (index + firstNumber)) << index;
    };

    column (0).getSortBox().setSelectedId (2, juce::sendNotificationSync);
    deliver();
    expectNames (1);

    library().selectProgram (0, 45, false, false);
    deliver();
    EXPECT_TRUE (row (0, 45).isShownSelected());
    EXPECT_FALSE (row (0, 44).isShownSelected());

    // Another instance's change, read from the settings file: the rows in view show what their indexes hold now.
    edit (library(), [] (LibraryContent& l)
          {
              l.banks[0].entries.erase (l.banks[0].entries.begin(), l.banks[0].entries.begin() + 10);
          });
    deliver();
    EXPECT_EQ (viewport.getViewPositionY(), 30 * 40);
    expectNames (11);

    // A program received into the scrolled bank lengthens the list without moving the view.
    Program received;
    received.name = "NEW";
    edit (library(), [&] (LibraryContent& l)
          {
              appendProgram (l.banks[0], received);
          });
    deliver();
    EXPECT_EQ (column (0).getRowsHolder().getHeight(), 30 * 91);
    EXPECT_EQ (viewport.getViewPositionY(), 30 * 40);
    expectNames (11);
}

// A name typed and not yet committed keeps its row and its text, whatever arrives and wherever the view goes.
TEST_F (LibrarianTest, TypedNameOutlivesReceivedProgramsAndScrolling)
{
    addNumberedPrograms (0, 100);
    auto* typed = &row (0, 5);
    typed->getNameEditor().setText ("Typed", true);

    Program received;
    received.name = "NEW";
    edit (library(), [&] (LibraryContent& l)
          {
              appendProgram (l.banks[0], received);
          });
    deliver();
    ASSERT_EQ (column (0).findRow (5), typed);
    EXPECT_EQ (typed->getNameEditor().getText(), "Typed");

    column (0).getViewport().setViewPosition (0, 30 * 80);
    auto indexes = indexRange (78, 101);
    indexes.insert (indexes.begin(), 5);
    EXPECT_EQ (shownIndexes (0), indexes) << "the typed row stays beside the rows in view";
    EXPECT_EQ (row (0, 100).getNameEditor().getText(), "NEW");
    EXPECT_EQ (typed->getBounds().getY(), 150);

    column (0).getViewport().setViewPosition (0, 0);
    ASSERT_EQ (column (0).findRow (5), typed);
    EXPECT_EQ (typed->getNameEditor().getText(), "Typed");

    typed->renameProgram();
    deliver();
    EXPECT_EQ (programName (library().banks[0].entries[5]), "Typed");
    EXPECT_EQ (row (0, 5).getNameEditor().getText(), "Typed");

    // Committed, the row is free to show other programs.
    column (0).getViewport().setViewPosition (0, 30 * 80);
    EXPECT_EQ (shownIndexes (0), indexRange (78, 101));
}

TEST_F (LibrarianTest, ADragOutlivesItsRowScrolledOutOfView)
{
    addNumberedPrograms (0, 100);
    addNumberedPrograms (1, 100);
    ProgramDragRecorder recorder;

    auto& source = row (0, 3);
    pressRow (source);
    source.mouseDrag (mouseEvent (source, { 10.0f, 25.0f }, leftButton, juce::Point<float> (10.0f, 15.0f)));
    ASSERT_EQ (recorder.drags.size(), 1u);
    ASSERT_EQ (recorder.drags[0].second.getComponent(), &source);

    // The wheel scrolls the source's bank while the drag goes on.
    column (0).getViewport().setViewPosition (0, 30 * 60);
    deliver();
    ASSERT_NE (recorder.drags[0].second.getComponent(), nullptr);
    EXPECT_EQ (column (0).findRow (3), &source);
    EXPECT_EQ (source.getBounds().getY(), 90);
    EXPECT_EQ (row (0, 60).getNameEditor().getText(), "P61");

    auto& target = column (1);
    const juce::Point<int> over { 100, target.getViewport().getY() + 31 };
    target.itemDragMove ({ "prog:0", &source, over });
    target.itemDropped ({ "prog:0", &source, over });
    deliver();
    EXPECT_EQ (programName (library().banks[1].entries[1]), "P4");
    EXPECT_EQ (row (1, 1).getNameEditor().getText(), "P4");

    // With the button up the row is free: it goes or shows a program in view.
    release();
    waitForRows (0, indexRange (58, 82));
    EXPECT_EQ (column (0).findRow (3), nullptr);
    EXPECT_EQ (shownIndexes (0), indexRange (58, 82));
}

// The drop index comes from the pointer and the scroll position: a drop onto a row that came into view by
// scrolling lands at the row's program, or after it from the row's lower half.
TEST_F (LibrarianTest, ADropOntoARowScrolledIntoViewLandsAtItsIndex)
{
    // A bank with room for one more.
    addPrograms (0, { "Dropped" });
    addNumberedPrograms (1, (int) maxBankPrograms - 1);
    auto& target = column (1);
    target.getViewport().setViewPosition (0, 30 * 5000 + 13);

    const struct Case
    {
        const char* what;
        int rowY, index;
    } cases[] {
        { "upper half", 5, 5004 },
        { "lower half", 20, 5005 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        library().selectProgram (0, 0, false, false);
        deliver();

        const auto over = target.getLocalPoint (&row (1, 5004), juce::Point<int> (100, c.rowY));
        target.itemDragMove ({ "prog:0", nullptr, over });
        EXPECT_EQ (target.getDropIndex(), c.index);
        target.itemDropped ({ "prog:0", nullptr, over });
        deliver();

        EXPECT_EQ (programName (library().banks[1].entries[(size_t) c.index]), "Dropped");
        EXPECT_EQ (row (1, c.index).getNameEditor().getText(), "Dropped");
        EXPECT_EQ (row (1, c.index + 1).getNameEditor().getText(), "P" + juce::String (c.index + 1));

        // Back to the source bank, for the next case.
        library().selectProgram (1, c.index, false, false);
        column (0).dropPrograms ("prog:1", false);
        deliver();
    }
}
