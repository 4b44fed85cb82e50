#include "MessagePump.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace
{
    juce::CaretComponent* findCaret (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* caret = dynamic_cast<juce::CaretComponent*> (child))
                return caret;

            if (auto* caret = findCaret (*child))
                return caret;
        }

        return nullptr;
    }
} // namespace

// A caret blinks on a timer of its own, so a field has one only while it is typed in.
TEST (TextField, HasACaretOnlyWhileItHasTheKeyboardFocus)
{
    juce::Component window;
    ui::TextField field, other;
    window.setBounds (0, 0, 300, 60);
    field.setBounds (0, 0, 300, 30);
    other.setBounds (0, 30, 300, 30);
    window.addAndMakeVisible (field);
    window.addAndMakeVisible (other);
    field.setText ("BASS");
    window.addToDesktop (0);
    window.setVisible (true);
    pumpMessages (100);
    EXPECT_EQ (findCaret (field), nullptr);

    field.grabKeyboardFocus();
    pumpMessages (50);

    if (! field.hasKeyboardFocus (false))
        GTEST_SKIP() << "this display gives no window the focus";

    auto* caret = findCaret (field);
    ASSERT_NE (caret, nullptr);
    EXPECT_TRUE (caret->isVisible());
    EXPECT_GT (caret->getHeight(), 0);

    other.grabKeyboardFocus();
    pumpMessages (50);
    EXPECT_EQ (findCaret (field), nullptr);
    EXPECT_NE (findCaret (other), nullptr);
}
