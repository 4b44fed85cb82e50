/*
 * Checks a grid in which the column under the pointer picks one of sixteen steps and the row picks
 * its value. The rig fixes the grid's size, which the coordinates in the tests depend on, and
 * starts every step at 1 so that a stray write of another value stands out. Tests send mouse
 * events or write parameters, then read the steps, the repaint count or single pixels.
 */
#include "WidgetTestSupport.h"
#include "ui/Palette.h"
#include "ui/StepGrid.h"

namespace
{
    // 4 rows in 224 x 100: columns 10 px wide from x 64, rows 21.5 px high from y 14, value 3 on top.
    struct GridRig : ProcessorRig
    {
        // The cell sizes follow from this size: (224 - 64) / 16 = 10 across and (100 - 14) / 4 =
        // 21.5 down.
        GridRig()
        {
            grid.setSize (224, 100);
            for (int step = 1; step <= 16; ++step)
                processor.setParam (0, findParam (stepId (step).toRawUTF8()), 1);
        }

        // Pads to two digits: step 5 is "s05", step 16 is "s16".
        static juce::String stepId (int step) { return "s" + juce::String (step).paddedLeft ('0', 2); }
        int step (int n) { return processor.getParam (0, findParam (stepId (n).toRawUTF8())); }

        ui::StepGrid grid { processor, "s", { "0", "1", "2", "3" }, Palette::accentArpeggiator };
    };
} // namespace

TEST (StepGrid, BindsLengthAndTheSixteenSteps)
{
    ProcessorRig rig;
    ui::StepGrid pattern (rig.processor, "a", {}, Palette::accentArpeggiator);

    // The array counts from 0 while ids count from 1, so entry 9 is "a10".
    EXPECT_EQ (pattern.paramIndex, findParam ("ale"));
    EXPECT_EQ (pattern.stepParams[0], findParam ("a01"));
    EXPECT_EQ (pattern.stepParams[9], findParam ("a10"));
    EXPECT_EQ (pattern.stepParams[15], findParam ("a16"));
}

TEST (StepGrid, PositionSetsTheStepUnderIt)
{
    struct Case
    {
        float x, y;
        int step; // 1-based; 0: nothing changes
        int expected;
    };

    // A row's top edge belongs to that row: (35.4 - 14) / 21.5 is just under 1, the top row with
    // value 3, while 35.5 gives exactly 1, the next row with value 2.
    const Case cases[] = {
        { 63.9f, 50.0f, 0, 0 }, // the caption column
        { 70.0f, 13.9f, 0, 0 }, // the number row
        { 64.0f, 14.0f, 1, 3 },
        { 70.0f, 35.4f, 1, 3 },
        { 70.0f, 35.5f, 1, 2 },
        { 74.0f, 60.0f, 2, 1 },
        { 223.0f, 78.5f, 16, 0 },
        { 400.0f, 500.0f, 16, 0 }, // past the grid: the last step, the lowest value
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        GridRig rig;

        rig.grid.mouseDown (mouseEvent (rig.grid, { c.x, c.y }, rightButton));

        // Step 0 matches no column, so those cases require all sixteen to stay at 1.
        for (int step = 1; step <= 16; ++step)
            EXPECT_EQ (rig.step (step), step == c.step ? c.expected : 1) << "step " << step;
    }
}

TEST (StepGrid, DraggingPaintsEveryCellItCrosses)
{
    GridRig rig;

    // Moves 5 px at a time over 10 px columns, so each column gets two events. At y 20 they stay
    // in the top row, value 3.
    for (float x = 64.0f; x < 224.0f; x += 5.0f)
        rig.grid.mouseDrag (mouseEvent (rig.grid, { x, 20.0f }, leftButton, juce::Point<float> (64.0f, 20.0f)));

    for (int step = 1; step <= 16; ++step)
        EXPECT_EQ (rig.step (step), 3) << "step " << step;
}

TEST (StepGrid, RefreshRepaintsOnceForAnyChange)
{
    GridRig rig;
    auto& repaints = RepaintCounter::installOn (rig.grid);
    rig.grid.refresh();
    // The baseline is taken after a first refresh, so whatever that one repaints is not counted.
    const auto first = repaints.count;

    rig.grid.refresh();
    EXPECT_EQ (repaints.count, first);

    rig.processor.setParam (0, findParam ("s16"), 2);
    rig.grid.refresh();
    EXPECT_EQ (repaints.count, first + 1);

    rig.processor.setParam (0, findParam ("ale"), 3);
    rig.grid.refresh();
    EXPECT_EQ (repaints.count, first + 2);
}

TEST (StepGrid, StepsPastTheLengthStayVisibleButDimmed)
{
    GridRig rig;
    rig.processor.setParam (0, findParam ("ale"), 7); // 8 steps

    const auto image = snapshotOf (rig.grid);
    const auto cell = [&] (int step, int value)
    {
        // Samples near a cell's middle: step 8 at value 1 is x 64 + 70 + 5 = 139, y 14 + 43 + 10 =
        // 67.
        return image.getPixelAt (64 + (step - 1) * 10 + 5, juce::roundToInt (14.0f + (3 - value) * 21.5f + 10.0f));
    };
    const auto accent = juce::Colour (Palette::accentArpeggiator);

    EXPECT_TRUE (closeColours (cell (8, 1), accent));
    // Step 9 is the first past the length; it keeps its value and is drawn in the accent at alpha
    // 89.
    EXPECT_TRUE (closeColours (cell (9, 1), accent.withAlpha ((juce::uint8) 89)));
    EXPECT_TRUE (closeColours (cell (1, 2), juce::Colour (Palette::panelAlt))); // first of a group of four
    EXPECT_TRUE (closeColours (cell (2, 2), juce::Colour (Palette::controlBackground)));
}
