#include "SettingsLock.h"

#include <utility>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

SettingsLock::SettingsLock (const juce::File& settingsFile) : lockFile (lockFileFor (settingsFile)) {}

SettingsLock::~SettingsLock()
{
    exit();

#if JUCE_WINDOWS
    if (handle != nullptr)
        CloseHandle (handle);
#else
    if (descriptor >= 0)
        close (descriptor);
#endif
}

juce::File SettingsLock::lockFileFor (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".lock");
}

bool SettingsLock::enter (int timeoutMs)
{
    jassert (! held);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    // Neither system wakes a waiter when a file lock is let go, so the wait looks again every few
    // milliseconds.
    while (! tryOnce())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (2);
    }

    held = true;
    return true;
}

#if JUCE_WINDOWS
bool SettingsLock::tryOnce()
{
    if (handle == nullptr)
    {
        lockFile.getParentDirectory().createDirectory();
        const auto h = CreateFileW (lockFile.getFullPathName().toWideCharPointer(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

        if (h == INVALID_HANDLE_VALUE)
            return false;

        handle = h;
    }

    OVERLAPPED overlapped {};
    return LockFileEx (handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped) != 0;
}

void SettingsLock::exit()
{
    if (! std::exchange (held, false))
        return;

    OVERLAPPED overlapped {};
    UnlockFileEx (handle, 0, 1, 0, &overlapped);
}
#else
bool SettingsLock::tryOnce()
{
    // flock, unlike fcntl's locks, belongs to the open file rather than to the process: two objects of one
    // process exclude each other, and closing another descriptor of the file lets nothing go.
    if (descriptor < 0)
    {
        lockFile.getParentDirectory().createDirectory();
        descriptor = open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);

        if (descriptor < 0)
            return false;
    }

    return flock (descriptor, LOCK_EX | LOCK_NB) == 0;
}

void SettingsLock::exit()
{
    if (std::exchange (held, false))
        flock (descriptor, LOCK_UN);
}
#endif
