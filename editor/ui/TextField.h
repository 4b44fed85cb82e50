#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /**
        A text editor whose caret exists only while it has the keyboard focus. JUCE gives every text editor a
        caret that blinks on a timer of its own, focused or not, shown or not, so that a librarian with full banks
        would wake the process hundreds of times a second for carets nobody sees. Message thread only.
    */
    class TextField : public juce::TextEditor
    {
    public:
        TextField();

        void focusGained (FocusChangeType) override;
        void focusLost (FocusChangeType) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextField)
    };
} // namespace ui
