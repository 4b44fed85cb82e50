/*
 * Sends each request for a box, a file dialog or the browser either to an installed Handler or,
 * when none is set, to JUCE's own desktop calls. The choice is made afresh on every request from
 * one shared pointer, so a Handler has to be set before the request it should catch. Opening and
 * saving both go through launch and differ there only in the flags and the proposed file.
 */
#include "Dialogs.h"

namespace Dialogs
{
    // Not owned: whoever installs a handler must set this back to nullptr before destroying it,
    // since requests dereference it whenever it is non-null. There is no lock, which is why access
    // stays on one thread.
    static Handler* currentHandler = nullptr; // message thread

    void setHandler (Handler* handler)
    {
        currentHandler = handler;
    }

    void confirm (const juce::String& title, const juce::String& message, std::function<void()> onOk, juce::MessageBoxIconType icon)
    {
        if (currentHandler != nullptr)
            return currentHandler->confirm (title, message, icon, std::move (onOk));

        // This legacy form answers 1 for OK and 0 for Cancel on every platform; the index-based MessageBoxOptions
        // answer differs between the native boxes and JUCE's own fallback used on Linux.
        juce::AlertWindow::showOkCancelBox (icon,
                                            title,
                                            message,
                                            "OK",
                                            "Cancel",
                                            nullptr,
                                            juce::ModalCallbackFunction::create ([onOk = std::move (onOk)] (int result)
                                                                                 {
                                                                                     // An empty onOk is allowed: calling an empty
                                                                                     // std::function would throw std::bad_function_call.
                                                                                     if (result == 1 && onOk)
                                                                                         onOk();
                                                                                 }));
    }

    void notify (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
    {
        if (currentHandler != nullptr)
            return currentHandler->notify (title, message, icon);

        juce::AlertWindow::showMessageBoxAsync (icon, title, message, "OK");
    }

    // With a handler installed, holder is left untouched and no FileChooser is made.
    static void launch (std::unique_ptr<juce::FileChooser>& holder,
                        bool forSaving,
                        const juce::String& title,
                        const juce::File& proposed,
                        const juce::String& patterns,
                        std::function<void (const juce::File&)> onChosen)
    {
        if (currentHandler != nullptr)
            return currentHandler->chooseFile (forSaving, title, proposed, patterns, std::move (onChosen));

        // The chooser has to outlive this function because launchAsync returns before the user has
        // answered, so the caller's holder keeps it. Storing a new one destroys the chooser left
        // from an earlier request.
        holder = std::make_unique<juce::FileChooser> (title, proposed, patterns);

        const auto flags = forSaving ? (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting)
                                     : (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);

        holder->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                             {
                                 const auto file = chooser.getResult();

                                 // Cancelling yields a default-constructed File, which is filtered
                                 // out here so that onChosen receives only a real choice.
                                 if (file != juce::File() && onChosen)
                                     onChosen (file);
                             });
    }

    void chooseFileToOpen (std::unique_ptr<juce::FileChooser>& holder,
                           const juce::String& title,
                           const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen)
    {
        // An open request has no file to propose, so an empty File goes in.
        launch (holder, false, title, {}, patterns, std::move (onChosen));
    }

    void chooseFileToSave (std::unique_ptr<juce::FileChooser>& holder,
                           const juce::String& title,
                           const juce::File& proposed,
                           const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen)
    {
        launch (holder, true, title, proposed, patterns, std::move (onChosen));
    }

    void openInBrowser (const juce::URL& url)
    {
        if (currentHandler != nullptr)
            return currentHandler->openInBrowser (url);

        url.launchInDefaultBrowser();
    }
} // namespace Dialogs
