/*
 * Checks where a press closes the Setup and the clipboard overlay. Both tests hand a list of
 * points to one helper, which presses each of them and compares a counter raised by the overlay's
 * close action.
 */
#include "OverlayTestSupport.h"

#include "overlays/ClipDialog.h"
#include "overlays/SetupDialog.h"

#include <gtest/gtest.h>

namespace
{
    struct Press
    {
        int x, y;
        bool closes;
    };

    // The counter is the one the overlay's action raises, passed by reference so that it can be
    // set back before each press. The overlay itself stays, so a single one serves for all points.
    void expectCloses (juce::Component& overlay, int& closes, std::initializer_list<Press> presses)
    {
        overlay.setSize (1280, 794);

        for (const auto& p : presses)
        {
            SCOPED_TRACE (juce::String (p.x) + ", " + juce::String (p.y));
            closes = 0;
            overlay.mouseDown (mouseEvent (overlay, juce::Point<int> (p.x, p.y).toFloat()));
            EXPECT_EQ (closes, p.closes ? 1 : 0);
        }
    }
} // namespace

// At 1280 x 794 the Setup panel spans (380, 162) to (900, 632), the clipboard panel (420, 227) to (860, 567),
// right and bottom edges excluded.
TEST (OverlayPress, SetupClosesOutsideItsPanelAndOnClose)
{
    OverlayRig rig;
    int closes = 0;
    SetupDialog dialog (rig.processor, [&]
                        {
                            ++closes;
                        });

    // The points sit in pairs on either side of an edge: x = 899 is still inside and 900 is
    // outside, as 380 + 520 = 900.
    expectCloses (dialog, closes, { { 380, 162, false }, { 899, 631, false }, { 500, 440, false }, { 379, 400, true }, { 900, 400, true }, { 640, 161, true }, { 640, 632, true }, { 10, 10, true } });

    closes = 0;
    click (buttonNamed (dialog, "Close"));
    EXPECT_EQ (closes, 1);
}

TEST (OverlayPress, ClipboardClosesOnlyOutsideItsPanel)
{
    OverlayRig rig;
    int closes = 0;
    ClipDialog dialog (rig.processor, "osc", 0, [&]
                       {
                           ++closes;
                       });

    // The panel is 440 x 340 and centred: (1280 - 440) / 2 = 420 and (794 - 340) / 2 = 227.
    expectCloses (dialog, closes, { { 420, 227, false }, { 859, 566, false }, { 430, 500, false }, { 419, 400, true }, { 860, 400, true }, { 640, 226, true }, { 640, 567, true } });
}
