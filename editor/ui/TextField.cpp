/*
 * Shows a line of text cheaply and puts a real text editor over it only while the user types.
 * Focus or a press makes the editor, which then owns the text; when it loses focus, the text is
 * copied back and the editor is deleted. Hence the rule throughout: if editor is set, it is the
 * source of the text, otherwise the text member is. Fonts, limits and tooltips are kept in the
 * field as well, so that the next editor starts with them.
 */
#include "ui/TextField.h"

namespace ui
{
    namespace
    {
        // A text editor's frame and indents: the text sits where a shown editor puts it, so nothing moves when a
        // click turns the field into one.
        const juce::BorderSize<int> editorBorder { 1, 1, 1, 3 };
        constexpr int editorIndent = 4;
        // Marks the field's own posted message, so handleCommandMessage() can tell it from other
        // commands.
        constexpr int textChangedMessage = 0x5f1e1d;

        // Gives accessibility clients the text to read. It asks the field each time, so the answer
        // is right with or without an editor.
        class ShownText : public juce::AccessibilityTextValueInterface
        {
        public:
            explicit ShownText (TextField& f) : field (f) {}

            // Typing happens in the editor the field makes when pressed, which has accessibility of its own.
            bool isReadOnly() const override { return true; }
            juce::String getCurrentValueAsString() const override { return field.getText(); }
            void setValueAsString (const juce::String&) override {}

        private:
            TextField& field;
        };
    } // namespace

    TextField::TextField()
    {
        setWantsKeyboardFocus (true);
        setMouseCursor (juce::MouseCursor::IBeamCursor);
    }

    TextField::~TextField()
    {
        // Unhooked first, so that the editor can't call back into a field that is being destroyed.
        if (editor != nullptr)
            editor->removeListener (this);
    }

    void TextField::setFont (const juce::Font& newFont)
    {
        font = newFont;

        // This also restyles the text already typed; setting the editor's font alone would affect
        // only text added later.
        if (editor != nullptr)
            editor->applyFontToAllText (font);

        repaint();
    }

    void TextField::setInputRestrictions (int newMaxLength, const juce::String& newAllowedCharacters)
    {
        // Only editors apply these limits: text stored by setText() while there is no editor isn't
        // checked against them.
        maxLength = newMaxLength;
        allowedCharacters = newAllowedCharacters;

        if (editor != nullptr)
            editor->setInputRestrictions (maxLength, allowedCharacters);
    }

    juce::String TextField::getText() const
    {
        return editor != nullptr ? editor->getText() : text;
    }

    void TextField::setText (const juce::String& newText, bool sendTextChangeMessage)
    {
        // While typed in, the editor holds the text; the field takes it back when the editor goes.
        if (editor != nullptr)
        {
            editor->setText (newText, sendTextChangeMessage);
            return;
        }

        // Setting the same text again causes neither a repaint nor a change message.
        if (newText == text)
            return;

        text = newText;
        repaint();

        // Posted, not called, so onTextChange runs later from the message loop and never inside
        // setText(). If the text changes again before that, the handler's getText() returns the
        // newer one.
        if (sendTextChangeMessage)
            postCommandMessage (textChangedMessage);
    }

    void TextField::setTooltip (const juce::String& newTooltip)
    {
        juce::SettableTooltipClient::setTooltip (newTooltip);

        if (editor != nullptr)
            editor->setTooltip (newTooltip);
    }

    void TextField::paint (juce::Graphics& g)
    {
        // The editor fills the whole field and paints itself.
        if (editor != nullptr)
            return;

        g.fillAll (findColour (juce::TextEditor::backgroundColourId));

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (editorBorder.subtractedFrom (getLocalBounds()));
            g.setColour (findColour (juce::TextEditor::textColourId));
            g.setFont (font);
            const auto origin = editorBorder.getLeft() + editorIndent;
            // The y given here is the baseline. A font of height 15 with a descent of 3.2 gives 1
            // + 4 + 12 = 17.
            g.drawSingleLineText (text, origin, editorBorder.getTop() + editorIndent + juce::roundToInt (font.getHeight() - font.getDescent()));
        }

        if (isEnabled())
        {
            g.setColour (findColour (juce::TextEditor::outlineColourId));
            g.drawRect (getLocalBounds());
        }
    }

    void TextField::resized()
    {
        if (editor != nullptr)
            editor->setBounds (getLocalBounds());
    }

    void TextField::focusGained (FocusChangeType)
    {
        showEditor();
    }

    // The press that made the editor places its caret and selects in it, as a press in the editor would.
    void TextField::mouseDown (const juce::MouseEvent& e)
    {
        // Gaining focus may already have made the editor; showEditor() then only focuses it again.
        showEditor();

        // Taking focus can run focus handlers that remove the editor, so it is tested again after
        // showEditor().
        if (editor != nullptr)
            editor->mouseDown (e.getEventRelativeTo (editor.get()));
    }

    void TextField::mouseDrag (const juce::MouseEvent& e)
    {
        // The press began on the field, so the rest of the gesture keeps arriving here and is
        // passed on in the editor's coordinates.
        if (editor != nullptr)
            editor->mouseDrag (e.getEventRelativeTo (editor.get()));
    }

    void TextField::mouseUp (const juce::MouseEvent& e)
    {
        if (editor != nullptr)
            editor->mouseUp (e.getEventRelativeTo (editor.get()));
    }

    void TextField::mouseDoubleClick (const juce::MouseEvent& e)
    {
        if (editor != nullptr)
            editor->mouseDoubleClick (e.getEventRelativeTo (editor.get()));
    }

    void TextField::handleCommandMessage (int commandId)
    {
        if (commandId == textChangedMessage)
            juce::NullCheckedInvocation::invoke (onTextChange);
    }

    std::unique_ptr<juce::AccessibilityHandler> TextField::createAccessibilityHandler()
    {
        auto actions = juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this]
                                                               {
                                                                   // Goes through focusGained(), which makes the
                                                                   // editor, so a press by an accessibility client
                                                                   // leads to the same state as a click.
                                                                   grabKeyboardFocus();
                                                               });
        return std::make_unique<juce::AccessibilityHandler> (*this,
                                                             juce::AccessibilityRole::editableText,
                                                             std::move (actions),
                                                             juce::AccessibilityHandler::Interfaces { std::make_unique<ShownText> (*this) });
    }

    void TextField::showEditor()
    {
        if (editor == nullptr)
        {
            editor = std::make_unique<juce::TextEditor>();
            editor->setFont (font);
            editor->setInputRestrictions (maxLength, allowedCharacters);
            editor->setTooltip (getTooltip());
            // The text is set silently and before the listener is added, so opening the editor
            // isn't reported as a change.
            editor->setText (text, false);
            editor->setBounds (getLocalBounds());
            editor->addListener (this);
            addAndMakeVisible (*editor);
        }

        // Outside the test above, so that an editor that already exists gets the focus too.
        editor->grabKeyboardFocus();
    }

    void TextField::hideEditor()
    {
        // There must be an editor here. Its text has to be taken before reset(), as what was typed
        // exists nowhere else.
        text = editor->getText();
        editor->removeListener (this);
        removeChildComponent (editor.get());
        editor.reset();
        repaint();
    }

    void TextField::textEditorTextChanged (juce::TextEditor&)
    {
        juce::NullCheckedInvocation::invoke (onTextChange);
    }

    void TextField::textEditorReturnKeyPressed (juce::TextEditor&)
    {
        juce::NullCheckedInvocation::invoke (onReturnKey);
    }

    void TextField::textEditorFocusLost (juce::TextEditor&)
    {
        // The owner's handler may close what holds this field; the editor is called from its own message, which
        // notices if it is deleted here.
        const SafePointer<TextField> alive (this);
        // The editor still exists during this call, so a handler that calls getText() gets what
        // was typed.
        juce::NullCheckedInvocation::invoke (onFocusLost);

        // The handler may have deleted the field, removed the editor or given it the focus back.
        // The field is tested first because editor is its member, and an editor that has the focus
        // again stays.
        if (alive != nullptr && editor != nullptr && ! editor->hasKeyboardFocus (true))
            hideEditor();
    }
} // namespace ui
