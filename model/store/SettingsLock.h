#pragma once

#include <juce_core/juce_core.h>

/**
    The lock every process takes around each change of the settings file: a lock on a file beside it
    ("Sorvane.settings.lock"). The file stays there (taking it away while another process waits on it would let
    two processes hold the lock at once), so it lives beside the settings it guards, not in the system's
    temporary folder.

    Each object locks on its own, also against another object of the same process, as two processes do.
*/
class SettingsLock
{
public:
    explicit SettingsLock (const juce::File& settingsFile);
    ~SettingsLock();

    /** Takes the lock, waiting at most timeoutMs for another holder to let it go (0: one try). */
    bool enter (int timeoutMs);
    void exit();

    static juce::File lockFileFor (const juce::File& settingsFile);

private:
    bool tryOnce();

    const juce::File lockFile;
#if JUCE_WINDOWS
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsLock)
};

/** The lock for a scope, when it came within the wait. */
class HeldSettingsLock
{
public:
    HeldSettingsLock (SettingsLock& l, int timeoutMs) : lock (l), held (l.enter (timeoutMs)) {}

    ~HeldSettingsLock()
    {
        if (held)
            lock.exit();
    }

    explicit operator bool() const noexcept { return held; }

private:
    SettingsLock& lock;
    const bool held;

    JUCE_DECLARE_NON_COPYABLE (HeldSettingsLock)
};
