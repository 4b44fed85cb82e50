#include "StoreFiles.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace StoreFiles
{
    namespace
    {
        /** One write call's most: both systems may take less than a huge count at once. */
        constexpr size_t chunkBytes = 1 << 30;

        juce::String tidied (juce::String text)
        {
            text = text.trimEnd();

            if (text.endsWithChar ('.'))
                text = text.dropLastCharacters (1).trimEnd();

            return text.substring (0, 1).toLowerCase() + text.substring (1);
        }

        WriteResult targetWasThere()
        {
            WriteResult result;
            result.targetExisted = true;
            return result;
        }

        juce::String uniqueTemporaryName (const juce::File& target)
        {
            return target.getFullPathName() + "." + juce::Uuid().toString() + ".new";
        }

        TemporaryWritten temporaryWritten;
        std::function<void()> waitSeen;

        void wroteTemporary (const juce::String& temporary, const juce::File& target)
        {
            if (temporaryWritten != nullptr)
                temporaryWritten (juce::File (temporary), target);
        }

        /** Reads an open file of this size to its end with readSome (into, most), which gives how many bytes it read,
            0 at the end, or -1 when the read failed. */
        template <typename ReadSome>
        ReadResult readOpenFile (juce::uint64 size, size_t limit, juce::MemoryBlock& bytes, ReadSome&& readSome)
        {
            if (size > limit)
                return ReadResult::tooLarge;

            // A byte more than the size: the read that finds the end needs no larger block, and a file grown since shows.
            juce::MemoryBlock buffer ((size_t) size + 1);
            size_t total = 0;

            for (;;)
            {
                if (total == buffer.getSize())
                {
                    if (total > limit)
                        return ReadResult::tooLarge;

                    buffer.setSize (juce::jmin (total * 2, limit + 1));
                }

                const auto count = readSome (static_cast<char*> (buffer.getData()) + total, juce::jmin (buffer.getSize() - total, chunkBytes));

                if (count < 0)
                    return ReadResult::failed;

                if (count == 0)
                    break;

                total += (size_t) count;
            }

            if (total > limit)
                return ReadResult::tooLarge;

            buffer.setSize (total);
            bytes.swapWith (buffer);
            return ReadResult::read;
        }
    } // namespace

    void setTemporaryWritten (TemporaryWritten callback)
    {
        temporaryWritten = std::move (callback);
    }

    void setWaitSeen (std::function<void()> callback)
    {
        waitSeen = std::move (callback);
    }

    void waits()
    {
        if (waitSeen != nullptr)
            waitSeen();
    }

    void removeLeftTemporaries (const juce::File& settings, juce::int64 maxAgeMs)
    {
        const auto pattern = settings.getFileNameWithoutExtension() + "*.new";
        const auto before = juce::Time::getCurrentTime() - juce::RelativeTime::milliseconds (maxAgeMs);

        // Only names these writes make: replace()'s fixed one, or create()'s with its unique part.
        const auto isTemporary = [&settings] (const juce::String& name)
        {
            const auto unique = name.dropLastCharacters (4).fromLastOccurrenceOf (".", false, false);
            return name == settings.getFileName() + ".new" || (unique.length() == 32 && unique.containsOnly ("0123456789abcdef"));
        };

        for (const auto& left : settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, pattern))
            if (isTemporary (left.getFileName()) && left.getLastModificationTime() < before)
                left.deleteFile();
    }

    bool Stamp::operator== (const Stamp& other) const noexcept
    {
        return exists == other.exists && size == other.size && modified == other.modified && changed == other.changed
               && identity == other.identity;
    }

#if JUCE_WINDOWS
    namespace
    {
        WriteResult failedWith (DWORD error, const juce::File& target)
        {
            if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
                return { diskFull };

            if (error == ERROR_WRITE_PROTECT)
                return { readOnly };

            // Access is denied for many reasons (a folder in the way, a file being deleted, a program's
            // permissions); only the attribute says for certain that the file is read-only.
            if (error == ERROR_ACCESS_DENIED)
            {
                const auto attributes = GetFileAttributesW (target.getFullPathName().toWideCharPointer());

                if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
                    return { readOnly };
            }

            return { systemText ((int) error) };
        }

        /** Writes every byte and flushes them to the disk: 0, or the error. */
        DWORD writeAll (HANDLE handle, const void* data, size_t size)
        {
            auto* bytes = static_cast<const char*> (data);

            while (size > 0)
            {
                DWORD written = 0;

                if (! WriteFile (handle, bytes, (DWORD) juce::jmin (size, chunkBytes), &written, nullptr))
                    return GetLastError();

                if (written == 0)
                    return ERROR_WRITE_FAULT;

                bytes += written;
                size -= written;
            }

            return FlushFileBuffers (handle) ? 0 : GetLastError();
        }

        /** Writes a new file at path: 0, or the error, and then nothing of what this made is left. */
        DWORD writeFile (const juce::String& path, DWORD disposition, const void* data, size_t size)
        {
            waits();
            const auto widePath = path.toWideCharPointer();
            const auto handle = CreateFileW (widePath, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);

            if (handle == INVALID_HANDLE_VALUE)
                return GetLastError();

            auto error = writeAll (handle, data, size);

            if (! CloseHandle (handle) && error == 0)
                error = GetLastError();

            if (error != 0)
                DeleteFileW (widePath);

            return error;
        }

        /** Renames the written file to target's name (writing through to the disk), or removes it: 0, or the
            error. */
        DWORD moveInPlace (const juce::String& temporary, const juce::File& target, DWORD flags)
        {
            const auto widePath = temporary.toWideCharPointer();

            if (MoveFileExW (widePath, target.getFullPathName().toWideCharPointer(), flags | MOVEFILE_WRITE_THROUGH))
                return 0;

            const auto error = GetLastError();
            DeleteFileW (widePath);
            return error;
        }

        juce::int64 fromFileTime (const FILETIME& time) noexcept
        {
            return (juce::int64) (((juce::uint64) time.dwHighDateTime << 32) | time.dwLowDateTime);
        }

        WriteResult replaceVia (const juce::String& temporary, const juce::File& target, const void* data, size_t size)
        {
            // Windows refuses to rename over a read-only file only once the bytes are written, and Wine, whose
            // read-only files are files without write permission, not at all: asked first, both refuse alike.
            if (const auto attributes = GetFileAttributesW (target.getFullPathName().toWideCharPointer());
                attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
                return { readOnly };

            if (const auto error = writeFile (temporary, CREATE_ALWAYS, data, size))
                return failedWith (error, target);

            wroteTemporary (temporary, target);

            if (const auto error = moveInPlace (temporary, target, MOVEFILE_REPLACE_EXISTING))
                return failedWith (error, target);

            return {};
        }
    } // namespace

    WriteResult create (const juce::File& target, const void* data, size_t size)
    {
        WriteResult result;

        for (int attempt = 0; attempt < createAttempts; ++attempt)
        {
            const auto temporary = uniqueTemporaryName (target);

            if (const auto error = writeFile (temporary, CREATE_NEW, data, size))
                return failedWith (error, target);

            wroteTemporary (temporary, target);
            const auto error = moveInPlace (temporary, target, 0);

            if (error == 0)
                return {};

            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                return targetWasThere();

            result = failedWith (error, target);
        }

        return result;
    }

    bool canCreateBeside (const juce::File& target)
    {
        const auto temporary = uniqueTemporaryName (target);

        if (writeFile (temporary, CREATE_NEW, nullptr, 0) != 0)
            return false;

        DeleteFileW (temporary.toWideCharPointer());
        return true;
    }

    ReadResult read (const juce::File& file, size_t limit, juce::MemoryBlock& bytes)
    {
        waits();
        // Without FILE_FLAG_BACKUP_SEMANTICS a folder can't be opened, which makes a folder in the file's place
        // a failure like any other.
        const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
        {
            const auto error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::absent : ReadResult::failed;
        }

        const auto result = [&]
        {
            LARGE_INTEGER fileSize {};

            if (! GetFileSizeEx (handle, &fileSize))
                return ReadResult::failed;

            return readOpenFile ((juce::uint64) fileSize.QuadPart, limit, bytes, [handle] (char* into, size_t most) -> long long
                                 {
                                     DWORD count = 0;
                                     return ReadFile (handle, into, (DWORD) most, &count, nullptr) ? (long long) count : -1;
                                 });
        }();

        CloseHandle (handle);
        return result;
    }

    Stamp stampOf (const juce::File& file)
    {
        waits();
        WIN32_FILE_ATTRIBUTE_DATA data {};
        Stamp stamp;

        if (! GetFileAttributesExW (file.getFullPathName().toWideCharPointer(), GetFileExInfoStandard, &data))
            return stamp;

        stamp.exists = true;
        stamp.size = (juce::int64) (((juce::uint64) data.nFileSizeHigh << 32) | data.nFileSizeLow);
        stamp.modified = fromFileTime (data.ftLastWriteTime);
        stamp.identity = (juce::uint64) fromFileTime (data.ftCreationTime);
        return stamp;
    }

    juce::String systemText (int error)
    {
        wchar_t* buffer = nullptr;
        const auto length = FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, (DWORD) error, 0, reinterpret_cast<LPWSTR> (&buffer), 0, nullptr);
        const auto text = length > 0 ? juce::String (buffer, (size_t) length) : "error " + juce::String (error);
        LocalFree (buffer);
        return tidied (text);
    }
#else
    namespace
    {
        WriteResult failedWith (int error)
        {
            if (error == ENOSPC || error == EDQUOT)
                return { diskFull };

            if (error == EROFS || error == EACCES || error == EPERM)
                return { readOnly };

            return { systemText (error) };
        }

        /** Writes every byte and flushes them to the disk: 0, or the error. */
        int writeAll (int descriptor, const void* data, size_t size)
        {
            auto* bytes = static_cast<const char*> (data);

            while (size > 0)
            {
                const auto written = ::write (descriptor, bytes, juce::jmin (size, chunkBytes));

                if (written < 0 && errno == EINTR)
                    continue;

                if (written < 0)
                    return errno;

                // Only a count of 0 may write nothing; anything else would loop for ever.
                if (written == 0)
                    return EIO;

                bytes += written;
                size -= (size_t) written;
            }

            while (fsync (descriptor) != 0)
                if (errno != EINTR)
                    return errno;

            return 0;
        }

        /** Writes a file at path, opened with these flags besides creation: 0, or the error, and then nothing of
            what this made is left. A file that replaces another takes its permissions (mode, or -1 for the
            usual ones), so a private one stays private. */
        int writeFile (const juce::String& path, int flags, int mode, const void* data, size_t size)
        {
            waits();
            const auto* rawPath = path.toRawUTF8();
            int descriptor;

            do
                descriptor = open (rawPath, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flags, 0644);
            while (descriptor < 0 && errno == EINTR);

            if (descriptor < 0)
                return errno;

            auto error = mode >= 0 && fchmod (descriptor, (mode_t) mode) != 0 ? errno : 0;

            if (error == 0)
                error = writeAll (descriptor, data, size);

            // The bytes are flushed, but a file system may still report a failure to store them only here.
            if (close (descriptor) != 0 && error == 0)
                error = errno;

            if (error != 0)
                unlink (rawPath);

            return error;
        }

        /** A rename is on the disk only once its folder is. The bytes are in place whatever this says, and some
            file systems can't flush a folder at all, so its result changes nothing. */
        void flushFolderOf (const juce::File& file)
        {
            const auto descriptor = open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

            if (descriptor >= 0)
            {
                fsync (descriptor);
                close (descriptor);
            }
        }

        juce::int64 nanosecondsOf (const timespec& time) noexcept
        {
            return (juce::int64) time.tv_sec * 1000000000 + time.tv_nsec;
        }

        // strerror_r is the GNU one, giving its text, or the POSIX one, filling the buffer, as the headers choose.
        [[maybe_unused]] const char* messageOf (const char* message, const char*) noexcept { return message; }
        [[maybe_unused]] const char* messageOf (int result, const char* buffer) noexcept { return result == 0 ? buffer : nullptr; }

        WriteResult replaceVia (const juce::String& temporary, const juce::File& target, const void* data, size_t size)
        {
            const auto path = target.getFullPathName();
            struct stat existing;
            const auto mode = stat (path.toRawUTF8(), &existing) == 0 ? (int) (existing.st_mode & 07777) : -1;

            if (const auto error = writeFile (temporary, O_TRUNC, mode, data, size))
                return failedWith (error);

            wroteTemporary (temporary, target);

            if (rename (temporary.toRawUTF8(), path.toRawUTF8()) != 0)
            {
                const auto error = errno;
                unlink (temporary.toRawUTF8());
                return failedWith (error);
            }

            flushFolderOf (target);
            return {};
        }
    } // namespace

    WriteResult create (const juce::File& target, const void* data, size_t size)
    {
        WriteResult result;

        for (int attempt = 0; attempt < createAttempts; ++attempt)
        {
            const auto temporary = uniqueTemporaryName (target);

            if (const auto error = writeFile (temporary, O_EXCL, -1, data, size))
                return failedWith (error);

            wroteTemporary (temporary, target);

            // link, unlike rename, never takes the place of a file that is there.
            const auto linked = link (temporary.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
            const auto error = errno;
            unlink (temporary.toRawUTF8());

            if (linked)
            {
                flushFolderOf (target);
                return {};
            }

            if (error == EEXIST)
                return targetWasThere();

            result = failedWith (error);
        }

        return result;
    }

    bool canCreateBeside (const juce::File& target)
    {
        const auto temporary = uniqueTemporaryName (target);

        if (writeFile (temporary, O_EXCL, -1, nullptr, 0) != 0)
            return false;

        unlink (temporary.toRawUTF8());
        return true;
    }

    ReadResult read (const juce::File& file, size_t limit, juce::MemoryBlock& bytes)
    {
        waits();
        int descriptor;

        // Not blocking: a pipe in the file's place would wait for a writer for ever.
        do
            descriptor = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        while (descriptor < 0 && errno == EINTR);

        if (descriptor < 0)
            return errno == ENOENT ? ReadResult::absent : ReadResult::failed;

        const auto result = [&]
        {
            struct stat status;

            if (fstat (descriptor, &status) != 0 || ! S_ISREG (status.st_mode))
                return ReadResult::failed;

            return readOpenFile ((juce::uint64) status.st_size, limit, bytes, [descriptor] (char* into, size_t most) -> long long
                                 {
                                     for (;;)
                                     {
                                         const auto count = ::read (descriptor, into, most);

                                         if (count >= 0 || errno != EINTR)
                                             return (long long) count;
                                     }
                                 });
        }();

        close (descriptor);
        return result;
    }

    Stamp stampOf (const juce::File& file)
    {
        waits();
        struct stat status;
        Stamp stamp;

        if (stat (file.getFullPathName().toRawUTF8(), &status) != 0)
            return stamp;

        stamp.exists = true;
        stamp.size = (juce::int64) status.st_size;
        stamp.modified = nanosecondsOf (status.st_mtim);
        stamp.changed = nanosecondsOf (status.st_ctim);
        // Mixed, not added, so that a device and an inode that both changed can't cancel out.
        stamp.identity = (juce::uint64) status.st_ino ^ ((juce::uint64) status.st_dev * 0x9e3779b97f4a7c15ull);
        return stamp;
    }

    juce::String systemText (int error)
    {
        char buffer[256] {};
        const auto* message = messageOf (strerror_r (error, buffer, sizeof (buffer)), buffer);
        return tidied (message != nullptr ? juce::String::fromUTF8 (message) : "error " + juce::String (error));
    }
#endif

    // The lock serialises the settings file's writers, so its temporary's name is fixed; a later start removes
    // what a kill left of the others' unique ones.
    WriteResult replace (const juce::File& target, const void* data, size_t size)
    {
        return replaceVia (target.getFullPathName() + ".new", target, data, size);
    }

    WriteResult rewrite (const juce::File& target, const void* data, size_t size)
    {
        return replaceVia (uniqueTemporaryName (target), target, data, size);
    }
} // namespace StoreFiles
