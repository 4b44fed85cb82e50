#pragma once

// Faults of the file system that the store's tests and benchmarks make and mend: files and folders that can't be
// written, and tables of cases some of which can't be made on every system.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/**
    Makes a file or folder one that can't be changed, until mend() or the end of the scope, so that the folder
    can still be removed. Permissions don't stop root, who runs the tests here and in CI: as root the file is made
    immutable (what chattr +i does), otherwise its permissions lose every write bit. On Windows it gets the
    read-only attribute, which stops writing a file but not a folder. wasApplied() is false when this file system
    allows none of that.
*/
class ScopedUnwritable
{
public:
    explicit ScopedUnwritable (const juce::File& f) : file (f), applied (change (true)) {}
    ~ScopedUnwritable() { mend(); }

    bool wasApplied() const noexcept { return applied; }

    void mend()
    {
        if (std::exchange (applied, false))
            change (false);
    }

private:
#if JUCE_WINDOWS
    bool change (bool unwritable)
    {
        const auto path = file.getFullPathName().toWideCharPointer();
        const auto attributes = GetFileAttributesW (path);

        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;

        const DWORD readOnly = FILE_ATTRIBUTE_READONLY;
        return SetFileAttributesW (path, unwritable ? (attributes | readOnly) : (attributes & ~readOnly)) != 0;
    }
#else
    bool change (bool unwritable)
    {
        const auto* path = file.getFullPathName().toRawUTF8();

        if (geteuid() != 0)
        {
            struct stat status;

            if (stat (path, &status) != 0)
                return false;

            const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
            const auto mode = unwritable ? status.st_mode & ~writeBits : status.st_mode | S_IWUSR;
            return chmod (path, mode & 07777) == 0;
        }

        const auto descriptor = open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0)
            return false;

        int flags = 0;
        auto changed = ioctl (descriptor, FS_IOC_GETFLAGS, &flags) == 0;

        if (changed)
        {
            flags = unwritable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            changed = ioctl (descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }

        close (descriptor);
        return changed;
    }
#endif

    const juce::File file;
    bool applied;

    JUCE_DECLARE_NON_COPYABLE (ScopedUnwritable)
};

/** Undoes what a test did to make the system refuse something; empty when that can't be done here. */
using Mend = std::function<void()>;

inline Mend makeUnwritable (const juce::File& file)
{
    auto unwritable = std::make_shared<ScopedUnwritable> (file);

    if (! unwritable->wasApplied())
        return {};

    return [unwritable]
    {
        unwritable->mend();
    };
}

/** Changes one byte in the middle of the file in place and puts its modification time back, as a sync or backup
    program may: its size and time say nothing changed. What it holds then, or nothing when it can't be changed. */
inline juce::MemoryBlock changeInPlaceKeepingSizeAndTime (const juce::File& file)
{
    const auto modified = file.getLastModificationTime();
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
        return {};

    // The low bit only: a byte of a SysEx message's data stays one.
    auto* middle = static_cast<char*> (bytes.getData()) + bytes.getSize() / 2;
    *middle = (char) (*middle ^ 1);

    {
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! out.setPosition (0) || ! out.write (bytes.getData(), bytes.getSize()))
            return {};
    }

    if (file.getSize() != (juce::int64) bytes.getSize() || ! file.setLastModificationTime (modified))
        return {};

    return bytes;
}

/** Whether this process can open the file for writing now. */
inline bool canBeWritten (const juce::File& file)
{
#if JUCE_WINDOWS
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    CloseHandle (handle);
#else
    const auto descriptor = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    close (descriptor);
#endif
    return true;
}

/** After a table of cases some of which can't be made on every system or file system: skips the test when none
    could be, and names those that couldn't. */
inline void reportCasesNotMadeHere (const juce::StringArray& notHere, size_t cases)
{
    if ((size_t) notHere.size() == cases)
        GTEST_SKIP() << "None of the cases can be made here";

    if (! notHere.isEmpty())
        std::cout << "Not tested, as it can't be made here: " << notHere.joinIntoString (", ") << std::endl;
}
