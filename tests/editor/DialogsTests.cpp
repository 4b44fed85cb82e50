/*
 * Checks the dialog functions from two sides. The first test answers confirmations through
 * FakeDialogs and reads its log; the second opens the real JUCE alert boxes and looks at their
 * icon.
 */
#include "Dialogs.h"
#include "FakeDialogs.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

TEST (Dialogs, ConfirmationRunsOnlyOnOk)
{
    FakeDialogs dialogs;
    int runs = 0;

    Dialogs::confirm ("Init", "Sure?", [&]
                      {
                          ++runs;
                      });
    // The first question is declined and the second accepted, so one run in total shows that
    // declining does nothing, while the log holds both questions.
    dialogs.answer (false);
    Dialogs::confirm ("Init", "Sure?", [&]
                      {
                          ++runs;
                      });
    dialogs.answer (true);

    EXPECT_EQ (runs, 1);
    EXPECT_EQ (dialogs.log, juce::StringArray ({ "confirm: Init: Sure?", "confirm: Init: Sure?" }));
}

TEST (Dialogs, TheDesktopsBoxesShowTheIconAskedFor)
{
    const auto openBox = []() -> juce::AlertWindow*
    {
        // Index 0 is the frontmost modal component; the result is null when there is none or it is
        // not an alert box.
        return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    };

    struct Case
    {
        const char* what;
        std::function<void()> show;
        juce::MessageBoxIconType icon;
    };

    const Case cases[] {
        { "notice", []
          {
              Dialogs::notify ("Send bank", "Bank is empty.");
          },
          juce::MessageBoxIconType::InfoIcon },
        { "warning", []
          {
              Dialogs::notify ("Load", "Not a program.", juce::MessageBoxIconType::WarningIcon);
          },
          juce::MessageBoxIconType::WarningIcon },
        { "question", []
          {
              Dialogs::confirm ("Init", "Sure?", [] {});
          },
          juce::MessageBoxIconType::QuestionIcon },
        { "warning question", []
          {
              Dialogs::confirm (
                  "Reset clipboards", "Sure?", [] {}, juce::MessageBoxIconType::WarningIcon);
          },
          juce::MessageBoxIconType::WarningIcon },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.show();
        auto* box = openBox();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getAlertType(), c.icon);

        // Dismissed with result 0, then messages are pumped so that JUCE can finish closing the
        // box before the next case looks for its own.
        box->exitModalState (0);
        pumpMessages (20);
        ASSERT_EQ (openBox(), nullptr);
    }
}
