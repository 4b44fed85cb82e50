#include "Dialogs.h"
#include "FakeDialogs.h"

#include <gtest/gtest.h>

TEST (Dialogs, ConfirmationRunsOnlyOnOk)
{
    FakeDialogs dialogs;
    int runs = 0;

    Dialogs::confirm ("Init", "Sure?", [&]
                      {
                          ++runs;
                      });
    dialogs.answer (false);
    Dialogs::confirm ("Init", "Sure?", [&]
                      {
                          ++runs;
                      });
    dialogs.answer (true);

    EXPECT_EQ (runs, 1);
    EXPECT_EQ (dialogs.log, juce::StringArray ({ "confirm: Init: Sure?", "confirm: Init: Sure?" }));
}
