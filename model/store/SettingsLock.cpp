#include "SettingsLock.h"

#include "StoreFiles.h"

#include <utility>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

SettingsLock::Outcome SettingsLock::enter (int timeoutMs)
{
    jassert (! held);
    StoreFiles::waits();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    // Neither system wakes a waiter when a file lock is let go, so the wait looks again every few
    // milliseconds.
    for (;;)
    {
        const auto outcome = tryOnce();

        if (outcome != Outcome::busy)
        {
            held = outcome == Outcome::held;
            return outcome;
        }

        if (juce::Time::getMillisecondCounter() >= deadline)
            return outcome;

        juce::Thread::sleep (2);
    }
}

SettingsLock::Outcome SettingsLock::tryOnce()
{
    // Opened again at each try while it can't be, so that a fault the user mends stops counting.
    if (! isOpen() && ! open())
        return failure.isEmpty() ? Outcome::busy : Outcome::unavailable;

#if JUCE_WINDOWS
    OVERLAPPED overlapped {};
    const auto locked = LockFileEx (handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped) != 0;
#else
    // flock, unlike fcntl's locks, belongs to the open file rather than to the process: two objects of one
    // process exclude each other, and closing another descriptor of the file lets nothing go.
    const auto locked = flock (descriptor, LOCK_EX | LOCK_NB) == 0;
#endif

    return locked ? Outcome::held : Outcome::busy;
}

// Both systems lock a file opened only for reading: a lock file that can't be written (another user's, one
// made read-only) still serves. Only where no lock file can be opened at all is the lock unavailable.
#if JUCE_WINDOWS
bool SettingsLock::isOpen() const noexcept
{
    return handle != nullptr;
}

bool SettingsLock::open()
{
    lockFile.getParentDirectory().createDirectory();
    const auto path = lockFile.getFullPathName().toWideCharPointer();
    constexpr DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

    auto h = CreateFileW (path, GENERIC_READ | GENERIC_WRITE, sharing, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const auto error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;

    if (h == INVALID_HANDLE_VALUE)
        h = CreateFileW (path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (h == INVALID_HANDLE_VALUE)
    {
        // A program holding the file without sharing it lets it go in time, as a holder of the lock does.
        failure = error == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_SHARING_VIOLATION ? juce::String()
                                                                                                : StoreFiles::systemText ((int) error);
        return false;
    }

    handle = h;
    failure = {};
    return true;
}

void SettingsLock::exit()
{
    if (! std::exchange (held, false))
        return;

    OVERLAPPED overlapped {};
    UnlockFileEx (handle, 0, 1, 0, &overlapped);
}
#else
bool SettingsLock::isOpen() const noexcept
{
    return descriptor >= 0;
}

bool SettingsLock::open()
{
    lockFile.getParentDirectory().createDirectory();
    const auto* path = lockFile.getFullPathName().toRawUTF8();

    auto d = ::open (path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    auto error = d < 0 ? errno : 0;

    if (d < 0)
        d = ::open (path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);

    // Linux could lock a folder opened for reading, but Windows can't open one: a folder in the lock file's place
    // is no lock file on either.
    struct stat status
    {
    };

    if (d >= 0 && (fstat (d, &status) != 0 || ! S_ISREG (status.st_mode)))
    {
        close (d);
        d = -1;
        error = S_ISDIR (status.st_mode) ? EISDIR : EINVAL;
    }

    if (d < 0)
    {
        failure = StoreFiles::systemText (error);
        return false;
    }

    descriptor = d;
    failure = {};
    return true;
}

void SettingsLock::exit()
{
    if (std::exchange (held, false))
        flock (descriptor, LOCK_UN);
}
#endif
