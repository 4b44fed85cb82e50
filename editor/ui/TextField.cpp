#include "ui/TextField.h"

namespace ui
{
    TextField::TextField()
    {
        setCaretVisible (false);
    }

    void TextField::focusGained (FocusChangeType cause)
    {
        // Before the editor places its caret.
        setCaretVisible (true);
        juce::TextEditor::focusGained (cause);
    }

    void TextField::focusLost (FocusChangeType cause)
    {
        setCaretVisible (false);
        juce::TextEditor::focusLost (cause);
    }
} // namespace ui
