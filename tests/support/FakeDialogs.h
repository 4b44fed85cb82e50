#pragma once

#include "Dialogs.h"

#include <gtest/gtest.h>

/** Stands in for the desktop while it lives: records every box (marked "(warning)" when it shows the warning
    icon), dialog and browser request, and answers the latest one when the test says so. */
class FakeDialogs final : public Dialogs::Handler
{
public:
    FakeDialogs() { Dialogs::setHandler (this); }
    ~FakeDialogs() override { Dialogs::setHandler (nullptr); }

    void confirm (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon, std::function<void()> onOk) override
    {
        log.add ("confirm" + warningMark (icon) + ": " + title + ": " + message);
        pendingOk = std::move (onOk);
    }

    void notify (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon) override
    {
        log.add ("notify" + warningMark (icon) + ": " + title + ": " + message);
    }

    void chooseFile (bool forSaving,
                     const juce::String& title,
                     const juce::File& proposed,
                     const juce::String& patterns,
                     std::function<void (const juce::File&)> onChosen) override
    {
        log.add (juce::String (forSaving ? "save: " : "open: ") + title + ": " + patterns);
        proposedFile = proposed;
        pendingChoice = std::move (onChosen);
    }

    void openInBrowser (const juce::URL& url) override { log.add ("browse: " + url.toString (false)); }

    /** The user's answer to the last OK / Cancel box. */
    void answer (bool ok)
    {
        ASSERT_TRUE (pendingOk != nullptr) << "no box is open";
        auto onOk = std::exchange (pendingOk, {});

        if (ok)
            onOk();
    }

    /** The user picks a file in the last file dialog. */
    void choose (const juce::File& file)
    {
        ASSERT_TRUE (pendingChoice != nullptr) << "no file dialog is open";
        std::exchange (pendingChoice, {}) (file);
    }

    static juce::String warningMark (juce::MessageBoxIconType icon)
    {
        return icon == juce::MessageBoxIconType::WarningIcon ? " (warning)" : "";
    }

    juce::StringArray log;
    juce::File proposedFile;
    std::function<void()> pendingOk;
    std::function<void (const juce::File&)> pendingChoice;
};
