#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    The settings store's own access to its files, straight on the system's calls: a write that fails says so and
    leaves the previous file whole, a write that succeeds is on the disk, a read never stands in another process's
    way, and a stamp sees every rewrite. Every function may be called from any thread; writers of one target are
    serialised by the caller.
*/
namespace StoreFiles
{
    /** Why a write failed, in the words that follow "Settings file can't be written: ", when the system's own
        reason would say less. */
    inline const juce::String diskFull { "the disk is full" };
    inline const juce::String readOnly { "it is read-only" };

    /** How a write ended. failure is empty when the bytes are in place; otherwise it says why: diskFull,
        readOnly, or the system's own reason (systemText). */
    struct WriteResult
    {
        juce::String failure;
        bool targetExisted = false; // create() only: the target was there, nothing written
        bool wasWritten() const noexcept { return failure.isEmpty() && ! targetExisted; }
    };

    /** Puts bytes in target's place durably or not at all: writes them to target's name + ".new" beside it, flushes
        that to the disk and renames it over target in one step. On any failure target is exactly as it was, the
        temporary file is gone, and nothing sleeps or retries. The folder must exist. The caller serialises writers
        of one target (the settings lock), so the temporary name is fixed: one left by a crash is simply reused. */
    WriteResult replace (const juce::File& target, const void* data, size_t size);

    /** The same for a new file that must not replace one that is there (the files kept beside the settings file,
        which processes may create at once without the lock): the temporary file has a name of its own, and it
        takes target's name only if nothing has it, else targetExisted. A temporary that can't take the name for
        any other reason is written again, up to createAttempts times in all: a process stopped between the two
        steps (a debugger, a suspended job) may find it removed by another's start (removeLeftTemporaries). */
    WriteResult create (const juce::File& target, const void* data, size_t size);

    constexpr int createAttempts = 3;

    /** replace() for a file beside the settings file that only its own store rewrites (a bank file that grows, a
        kept file that comes to name its bank files): the temporary file has a name of its own, as create()'s, so
        that one a kill left is removed by a later start. */
    WriteResult rewrite (const juce::File& target, const void* data, size_t size);

    /** Whether a new file can be made beside target now: one of create()'s temporary files is made and removed
        again. Tells a folder that can't be written from a file that can't be replaced. */
    bool canCreateBeside (const juce::File& target);

    /** Removes what writes of files beside the settings file left when their process was killed: the temporary
        files of replace() and create() whose names start with the settings file's name without its extension,
        last written more than maxAgeMs ago. A younger one may be another process's, in the middle of its write. */
    void removeLeftTemporaries (const juce::File& settings, juce::int64 maxAgeMs);

    /** Where a test stands in for what may happen to a temporary file of replace() or create() between its write
        and the step that gives it its target's name. Called on the writing thread; set only while no store runs. */
    using TemporaryWritten = std::function<void (const juce::File& temporary, const juce::File& target)>;
    void setTemporaryWritten (TemporaryWritten);

    /** Where a test sees each call that may wait on the disk or on another process: a write, a read or a look of
        this file layer, and SettingsLock::enter, which call waits() first, on their own thread. So a test can count
        those made on the message thread, which must never wait, whatever the machine's load. Set only while no
        store runs. */
    void setWaitSeen (std::function<void()>);
    void waits();

    enum class ReadResult
    {
        read,
        absent,
        failed,
        tooLarge
    };

    /** Reads the whole file, at most limit bytes (tooLarge beyond, reading at most one byte more), opened so that
        another process can still replace or delete it meanwhile. A folder in its place, or any read error, is
        failed. bytes is changed only when the file was read. */
    ReadResult read (const juce::File& file, size_t limit, juce::MemoryBlock& bytes);

    /** What the system says of a file without opening it: enough to see that it was written or replaced since
        the last look, even within one second and by a program that puts the modification time back.

        POSIX: size, modification and status-change times in nanoseconds, and identity from the device and inode.
        Windows, where the only call that opens nothing (so never disturbs another process's replace) tells no
        status-change time and no file index: size, last write time, and the creation time as identity (a file
        put in place is a new file). Times there are in 100 ns steps; changed is 0. */
    struct Stamp
    {
        bool exists = false; // something, file or folder, is at that path
        juce::int64 size = 0, modified = 0, changed = 0;
        juce::uint64 identity = 0;
        bool operator== (const Stamp&) const noexcept;
        bool operator!= (const Stamp& other) const noexcept { return ! operator== (other); }
    };

    Stamp stampOf (const juce::File& file);

    /** The system's own words for an error (errno on POSIX, GetLastError() on Windows): first letter lower-case,
        no final full stop or line break. */
    juce::String systemText (int error);
} // namespace StoreFiles
