#pragma once

#include <juce_core/juce_core.h>

/**
    The lock every process takes around each change of the settings file: a lock on a file beside it
    ("Sorvane.settings.lock"). The file stays there (taking it away while another process waits on it would let
    two processes hold the lock at once), so it lives beside the settings it guards, not in the system's
    temporary folder.

    Each object locks on its own, also against another object of the same process, as two processes do. An object
    is used by one thread at a time.
*/
class SettingsLock
{
public:
    explicit SettingsLock (const juce::File& settingsFile);
    ~SettingsLock();

    enum class Outcome
    {
        held,
        busy,
        unavailable
    };

    /** Takes the lock, waiting at most timeoutMs for another holder (0: one try). busy: another holder kept it.
        unavailable: no lock file can be opened at all, so waiting won't help; says why (lockFailure()). */
    Outcome enter (int timeoutMs);
    void exit();

    /** Why the last enter was unavailable, in the system's words. */
    const juce::String& lockFailure() const noexcept { return failure; }

    static juce::File lockFileFor (const juce::File& settingsFile);

private:
    /** Opens the lock file. When it can't, failure says why, or is empty when another program only keeps it
        from being opened for now. */
    bool open();
    bool isOpen() const noexcept;
    Outcome tryOnce();

    const juce::File lockFile; // any thread (constant)
#if JUCE_WINDOWS
    void* handle = nullptr; // the thread using the lock
#else
    int descriptor = -1; // the thread using the lock
#endif
    bool held = false; // the thread using the lock
    juce::String failure; // the thread using the lock

    JUCE_DECLARE_NON_COPYABLE (SettingsLock)
};

/** The lock for a scope, when it came within the wait; otherwise its outcome says whether waiting longer may help. */
class HeldSettingsLock
{
public:
    HeldSettingsLock (SettingsLock& l, int timeoutMs) : lock (l), outcome (l.enter (timeoutMs)) {}

    ~HeldSettingsLock()
    {
        if (outcome == SettingsLock::Outcome::held)
            lock.exit();
    }

    SettingsLock::Outcome getOutcome() const noexcept { return outcome; }
    explicit operator bool() const noexcept { return outcome == SettingsLock::Outcome::held; }

private:
    SettingsLock& lock; // the thread using the lock
    const SettingsLock::Outcome outcome; // the thread using the lock

    JUCE_DECLARE_NON_COPYABLE (HeldSettingsLock)
};
