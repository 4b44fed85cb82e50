#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    Message boxes, file dialogs and the web browser, the editor's only ways of asking the user or the desktop
    something. Every call returns at once; the answer arrives later on the message thread, so callers hand in
    callbacks that hold a juce::Component::SafePointer, never a raw this.

    Tests install a Handler that records each request and answers it when the test says so.
*/
namespace Dialogs
{
    /** OK / Cancel box: onOk runs when, and only when, the user chose OK. A question unless the answer can
        cost the user something (the warning icon). */
    void confirm (const juce::String& title,
                  const juce::String& message,
                  std::function<void()> onOk,
                  juce::MessageBoxIconType icon = juce::MessageBoxIconType::QuestionIcon);

    /** A notice with one OK button: information, or the warning icon when something failed or can't be done. */
    void notify (const juce::String& title,
                 const juce::String& message,
                 juce::MessageBoxIconType icon = juce::MessageBoxIconType::InfoIcon);

    /** An open dialog for one file. The chooser lives in holder (replacing the one there) while the dialog runs;
        onChosen is not called when the user cancels. */
    void chooseFileToOpen (std::unique_ptr<juce::FileChooser>& holder,
                           const juce::String& title,
                           const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen);

    /** A save dialog proposing a file; it asks before overwriting. */
    void chooseFileToSave (std::unique_ptr<juce::FileChooser>& holder,
                           const juce::String& title,
                           const juce::File& proposed,
                           const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen);

    /** Opens an address in the user's default browser. */
    void openInBrowser (const juce::URL& url);

    /** Stands in for the desktop. */
    class Handler
    {
    public:
        virtual ~Handler() = default;

        virtual void confirm (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon, std::function<void()> onOk) = 0;
        virtual void notify (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon) = 0;
        virtual void chooseFile (bool forSaving,
                                 const juce::String& title,
                                 const juce::File& proposed,
                                 const juce::String& patterns,
                                 std::function<void (const juce::File&)> onChosen) = 0;
        virtual void openInBrowser (const juce::URL& url) = 0;
    };

    /** Routes every request to handler until it is set back to nullptr (the desktop). Message thread. */
    void setHandler (Handler* handler);
} // namespace Dialogs
