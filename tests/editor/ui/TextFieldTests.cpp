#include "MessagePump.h"
#include "MouseEvents.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace
{
    int textEditorsIn (juce::Component& parent)
    {
        int count = 0;

        for (auto* child : parent.getChildren())
            count += (dynamic_cast<juce::TextEditor*> (child) != nullptr ? 1 : 0) + textEditorsIn (*child);

        return count;
    }
} // namespace

// Every text editor keeps the desktop polling the pointer, so a field is one only from a press to its focus loss.
TEST (TextField, IsATextEditorOnlyWhileTypedIn)
{
    juce::Component window, other;
    ui::TextField field;
    other.setWantsKeyboardFocus (true);
    window.setBounds (0, 0, 300, 60);
    field.setBounds (0, 0, 300, 30);
    other.setBounds (0, 30, 300, 30);
    window.addAndMakeVisible (field);
    window.addAndMakeVisible (other);
    field.setInputRestrictions (8);
    field.setText ("BASS", false);

    juce::StringArray seenAtFocusLoss;
    field.onFocusLost = [&]
    {
        seenAtFocusLoss.add (field.getText());
        EXPECT_NE (field.getCurrentTextEditor(), nullptr) << "the owner reads what was typed before it goes";
    };

    window.addToDesktop (0);
    window.setVisible (true);
    pumpMessages (100);
    EXPECT_EQ (textEditorsIn (window), 0);

    // A press right of the text puts the caret at its end; typing keeps to the field's restrictions.
    field.mouseDown (mouseEvent (field, { 250.0f, 15.0f }));
    field.mouseUp (mouseEvent (field, { 250.0f, 15.0f }));
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    field.getCurrentTextEditor()->insertTextAtCaret ("LINE1234");
    EXPECT_EQ (field.getText(), "BASSLINE");

    if (! field.hasKeyboardFocus (true))
        GTEST_SKIP() << "this display gives no window the focus";

    other.grabKeyboardFocus();
    pumpMessages (50);
    EXPECT_EQ (seenAtFocusLoss, juce::StringArray ("BASSLINE"));
    EXPECT_EQ (textEditorsIn (window), 0);
    EXPECT_EQ (field.getText(), "BASSLINE");

    // The keyboard focus alone makes the editor too, as tabbing into the field does.
    field.grabKeyboardFocus();
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    EXPECT_TRUE (field.getCurrentTextEditor()->hasKeyboardFocus (false));
    EXPECT_EQ (field.getCurrentTextEditor()->getText(), "BASSLINE");
}

// Nothing may move when a press turns the field into an editor.
TEST (TextField, DrawsItsTextWhereATextEditorDoes)
{
    const juce::Font font (20.0f, juce::Font::bold);
    ui::TextField field;
    juce::TextEditor editor;
    field.setFont (font);
    editor.setFont (font);
    field.setText ("Wobble 7", false);
    editor.setText ("Wobble 7", false);
    field.setBounds (0, 0, 116, 32);
    editor.setBounds (0, 0, 116, 32);

    const auto fieldImage = field.createComponentSnapshot (field.getLocalBounds());
    const auto editorImage = editor.createComponentSnapshot (editor.getLocalBounds());
    int different = 0;

    for (int y = 0; y < fieldImage.getHeight(); ++y)
        for (int x = 0; x < fieldImage.getWidth(); ++x)
            different += fieldImage.getPixelAt (x, y) != editorImage.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (different, 0);
}

TEST (TextField, TellsOfATextChangeLaterAndOnlyWhenAsked)
{
    ui::TextField field;
    int changes = 0;
    field.onTextChange = [&]
    {
        ++changes;
    };

    field.setText ("QUIET", false);
    pumpMessages (20);
    EXPECT_EQ (changes, 0);

    field.setText ("LOUD", true);
    EXPECT_EQ (changes, 0);
    pumpMessages (20);
    EXPECT_EQ (changes, 1);

    field.setText ("LOUD", true);
    pumpMessages (20);
    EXPECT_EQ (changes, 1) << "the same text is no change";
}
