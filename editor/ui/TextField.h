#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ui
{
    /**
        A one-line text field that is a juce::TextEditor only while it is typed in, and otherwise draws its text
        where the editor would. Every JUCE text editor keeps the desktop asking the window system for the pointer
        ten times a second, and blinks a caret on a timer of its own, shown or not; the program name and the
        librarian's names are mostly read, so they cost nothing while nobody types.

        A click into the field or the keyboard focus makes the editor; it goes again once it has lost the focus
        and onFocusLost has been called. The callbacks come as a text editor's do: asynchronously, after the
        change, the Return key or the focus loss. Message thread only.
    */
    class TextField : public juce::Component,
                      public juce::SettableTooltipClient,
                      private juce::TextEditor::Listener
    {
    public:
        TextField();
        ~TextField() override;

        void setFont (const juce::Font&);
        void setInputRestrictions (int maxLength, const juce::String& allowedCharacters = {});

        juce::String getText() const;
        void setText (const juce::String&, bool sendTextChangeMessage = true);

        /** Makes the editor, as a click into the field does, and gives it the keyboard focus if it can. */
        void showEditor();

        /** The editor while the field is typed in, else nullptr. */
        juce::TextEditor* getCurrentTextEditor() const noexcept { return editor.get(); }

        std::function<void()> onTextChange, onReturnKey, onFocusLost;

        void setTooltip (const juce::String&) override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void focusGained (FocusChangeType) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void handleCommandMessage (int) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    private:
        void hideEditor();

        void textEditorTextChanged (juce::TextEditor&) override;
        void textEditorReturnKeyPressed (juce::TextEditor&) override;
        void textEditorFocusLost (juce::TextEditor&) override;

        juce::String text;
        juce::Font font;
        int maxLength = 0;
        juce::String allowedCharacters;
        std::unique_ptr<juce::TextEditor> editor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextField)
    };
} // namespace ui
