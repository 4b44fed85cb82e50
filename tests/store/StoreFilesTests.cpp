/*
 * Runs StoreFiles against real files in a scratch folder: replacing a file, creating it only when
 * absent, reading it under a size limit, and stamping it to notice changes. Apart from the race
 * between creating threads, the tests walk tables of cases, each in a numbered subfolder, so a
 * listing afterwards shows what that case left behind. A refusal case first writes the old file,
 * then makes a fault and gets back a Mend that ends it; an empty Mend means the fault can't be
 * made here, and the case is noted and skipped. Platform differences sit in the tables, while the
 * loops below them are shared.
 */
#include "FileFaults.h"
#include "ScratchFolder.h"
#include "StoreFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#if ! JUCE_WINDOWS
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace
{
#if ! JUCE_WINDOWS
    /** A limit on the size of the files this process writes, as ulimit -f sets it, with the signal that a write
        past it sends ignored, so that the write fails instead. */
    class ScopedFileSizeLimit
    {
    public:
        // The signal is ignored before the limit drops, so no write in between can meet the limit
        // while the signal would still end the process.
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            getrlimit (RLIMIT_FSIZE, &previous);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            // Starting from a copy keeps the hard limit as it was. Only the soft one is lowered,
            // which a process without privileges may raise again up to the hard limit.
            auto limit = previous;
            limit.rlim_cur = bytes;
            applied = setrlimit (RLIMIT_FSIZE, &limit) == 0;
        }

        ~ScopedFileSizeLimit() { restore(); }

        // Undoes the constructor in reverse: limit first, then the signal handler. Both exchanges
        // mark their part as done, so the destructor does nothing more after an explicit call.
        void restore()
        {
            if (std::exchange (applied, false))
                setrlimit (RLIMIT_FSIZE, &previous);

            if (previousHandler != SIG_ERR)
                std::signal (SIGXFSZ, std::exchange (previousHandler, SIG_ERR));
        }

        bool wasApplied() const noexcept { return applied; }

    private:
        rlimit previous {};
        // SIG_ERR means there is no handler to put back, either because it was put back already or
        // because std::signal failed.
        void (*previousHandler) (int) = SIG_ERR;
        bool applied = false;
    };
#endif

    class StoreFilesTest : public ::testing::Test
    {
    protected:
        void TearDown() override { folder.deleteRecursively(); }

        static StoreFiles::WriteResult replace (const juce::File& file, const juce::String& text)
        {
            // The byte count leaves out the terminating zero, so the file holds the text and
            // nothing after it.
            return StoreFiles::replace (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        static StoreFiles::WriteResult create (const juce::File& file, const juce::String& text)
        {
            return StoreFiles::create (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        // A file that can't be loaded gives an empty string, so this alone doesn't tell a missing
        // file from an empty one.
        static juce::String contentOf (const juce::File& file)
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            return bytes.toString();
        }

        /** Everything in a folder, hidden or not, so that a temporary file left behind shows. */
        static juce::StringArray namesIn (const juce::File& directory)
        {
            juce::StringArray names;

            for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", juce::File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());

            // Directory order isn't defined; sorting lets a listing be compared with an expected
            // array.
            names.sort (false);
            return names;
        }

        juce::File caseFolder (size_t index) const
        {
            const auto result = folder.getChildFile ("case " + juce::String (index));
            result.createDirectory();
            return result;
        }

        // Must stay declared before target, whose initialiser uses it.
        const juce::File folder = makeScratchFolder ("StoreFiles");
        const juce::File target = folder.getChildFile ("Sorvane.settings");
    };
} // namespace

TEST_F (StoreFilesTest, ReplacePutsTheBytesInPlaceWhateverWasThere)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char* leftByACrash;
    };

    // What is there before is at least as long as the 9 new bytes, and the longer texts would
    // leave a tail if they were written over without being cut short.
    const Case cases[] {
        { "no file yet", nullptr, nullptr },
        { "a longer file", "old bytes, more of them than the new ones", nullptr },
        { "a temporary file a crash left", "old bytes", "a longer temporary file, half written" },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto file = caseFolder (i).getChildFile (target.getFileName());

        if (c.before != nullptr)
            ASSERT_TRUE (file.replaceWithText (c.before));

        // The leftover is named after the target, here Sorvane.settings.new. It must neither get
        // into the new contents nor survive, as the listing below allows the target alone.
        if (c.leftByACrash != nullptr)
            ASSERT_TRUE (file.getSiblingFile (file.getFileName() + ".new").replaceWithText (c.leftByACrash));

        const auto result = replace (file, "new bytes");
        EXPECT_TRUE (result.wasWritten()) << result.failure;
        EXPECT_EQ (contentOf (file), "new bytes");
        EXPECT_EQ (namesIn (file.getParentDirectory()), juce::StringArray (file.getFileName()));
    }
}

// However the system refuses, the old file stays byte for byte, nothing else is left beside it, the failure says
// why, and once the fault is mended the same call writes.
TEST_F (StoreFilesTest, ReplaceRefusedLeavesTheOldFileUntilMended)
{
    // failures lists every wording accepted for the refusal. refuse makes the fault and returns
    // what ends it, or an empty Mend where it can't be made.
    struct Case
    {
        const char* name;
        juce::StringArray failures;
        std::function<Mend (const juce::File& file)> refuse;
    };

#if JUCE_WINDOWS
    const auto holdWithoutLettingDelete = [] (const juce::File& file) -> Mend
    {
        // Sharing covers reading and writing but not deletion, so the file can't be replaced or
        // removed while this handle is open.
        const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return {};

        // CloseHandle is the deleter, so the handle stays open for as long as the returned closure
        // holds it, and resetting it ends the fault.
        auto holder = std::shared_ptr<void> (handle, CloseHandle);
        return [holder]() mutable
        {
            holder.reset();
        };
    };

    const std::vector<Case> cases {
        { "the read-only attribute on the file", { StoreFiles::readOnly }, makeUnwritable },
        // Windows calls it a sharing violation, or denies access, depending on its version.
        { "another program holding the file without letting it be deleted",
          { StoreFiles::systemText (ERROR_SHARING_VIOLATION), StoreFiles::systemText (ERROR_ACCESS_DENIED) },
          holdWithoutLettingDelete },
    };
#else
    const auto limitFileSizes = [] (const juce::File&) -> Mend
    {
        // Shared, not copied: the destructor of a copy would lift the limit early. The limit holds
        // for the whole process, not just this file.
        auto limit = std::make_shared<ScopedFileSizeLimit> (4096);

        if (! limit->wasApplied())
            return {};

        return [limit]
        {
            limit->restore();
        };
    };

    // Only root can make a file immutable, and a file's permissions don't stop a rename over it.
    const auto makeImmutable = [] (const juce::File& file)
    {
        return geteuid() == 0 ? makeUnwritable (file) : Mend();
    };

    const auto sealFolder = [] (const juce::File& file)
    {
        return makeUnwritable (file.getParentDirectory());
    };

    const std::vector<Case> cases {
        { "a file size limit below the new size", { "file too large" }, limitFileSizes },
        { "an immutable file", { StoreFiles::readOnly }, makeImmutable },
        { "a folder that can't be written", { StoreFiles::readOnly }, sealFolder },
    };
#endif

    // 10 bytes repeated 6400 times make 64000, far past the 4096 limit, so part of the data can be
    // written before the failure. The 9 old bytes fit under it.
    const auto newBytes = juce::String::repeatedString ("new bytes ", 6400);
    juce::StringArray notHere;

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto file = caseFolder (i).getChildFile (target.getFileName());
        ASSERT_TRUE (replace (file, "old bytes").wasWritten());

        const auto mend = c.refuse (file);

        if (! mend)
        {
            notHere.add (c.name);
            continue;
        }

        const auto refused = replace (file, newBytes);
        // The fault ends before any check, so the checks see the folder without it and their own
        // output isn't caught by the file size limit.
        mend();
        EXPECT_TRUE (c.failures.contains (refused.failure)) << refused.failure;
        const auto kept = contentOf (file);
        // Compared inside EXPECT_TRUE so that a failure prints the length and the first 40
        // characters, not up to 64000 bytes.
        EXPECT_TRUE (kept == "old bytes") << kept.length() << " bytes: " << kept.substring (0, 40);
        EXPECT_EQ (namesIn (file.getParentDirectory()), juce::StringArray (file.getFileName()));

        const auto mended = replace (file, newBytes);
        EXPECT_TRUE (mended.wasWritten()) << mended.failure;
        EXPECT_TRUE (contentOf (file) == newBytes);
    }

    reportCasesNotMadeHere (notHere, cases.size());
}

TEST_F (StoreFilesTest, CreateNeverTakesTheFilesPlace)
{
    // Processes make the files kept beside the settings file at once, without the lock: one of them wins.
    constexpr int writers = 8;
    // Sized before the threads start: each thread writes only its own element, so no lock is
    // needed, and the elements are read only after the joins.
    std::vector<StoreFiles::WriteResult> results (writers);
    std::vector<std::thread> threads;
    std::atomic<bool> go { false };

    for (int i = 0; i < writers; ++i)
        threads.emplace_back ([&, i]
                              {
                                  // Threads that start early spin here until all have been made,
                                  // so that the calls to create overlap as much as possible.
                                  while (! go)
                                      std::this_thread::yield();

                                  results[(size_t) i] = create (target, "writer " + juce::String (i));
                              });

    go = true;

    for (auto& thread : threads)
        thread.join();

    // Stays -1 until a writer reports success; a second success then fails the check in the loop.
    // If none succeeds, the contents can't match "writer -1" either.
    int winner = -1;

    for (int i = 0; i < writers; ++i)
    {
        const auto& result = results[(size_t) i];
        // Losing the race isn't a failure: a loser reports no failure text, yet hasn't written.
        EXPECT_TRUE (result.failure.isEmpty()) << result.failure;

        if (result.wasWritten())
        {
            EXPECT_EQ (winner, -1);
            winner = i;
        }
    }

    EXPECT_EQ (contentOf (target), "writer " + juce::String (winner));

    const auto again = create (target, "another");
    EXPECT_TRUE (again.targetExisted);
    EXPECT_FALSE (again.wasWritten());
    EXPECT_EQ (contentOf (target), "writer " + juce::String (winner));
    // The losers must have cleared up after themselves too, as only the target may remain.
    EXPECT_EQ (namesIn (folder), juce::StringArray (target.getFileName()));
}

TEST_F (StoreFilesTest, ReadTellsWhatItFound)
{
    using Result = StoreFiles::ReadResult;

    // A null bytes means the caller's buffer must keep what it held; an empty string means it must
    // end up empty.
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        Result expected;
        const char* bytes;
    };

    const auto nothing = [] (const juce::File&) {};

    const auto noFolder = [] (const juce::File& file)
    {
        file.getParentDirectory().deleteRecursively();
    };

    const auto write = [] (const char* text)
    {
        return [text] (const juce::File& file)
        {
            // ASSERT_TRUE leaves only this lambda, not the test, so the loop still goes on to read
            // the file.
            ASSERT_TRUE (file.replaceWithText (text));
        };
    };

    const auto folderInItsPlace = [] (const juce::File& file)
    {
        ASSERT_TRUE (file.createDirectory());
    };

    // The loop reads with a limit of 8: the 8 bytes of 12345678 are accepted, and the 9 of
    // 123456789 are too large.
    std::vector<Case> cases {
        { "nothing", nothing, Result::absent, nullptr },
        { "no folder", noFolder, Result::absent, nullptr },
        { "an empty file", write (""), Result::read, "" },
        { "as many bytes as the limit", write ("12345678"), Result::read, "12345678" },
        { "one byte more", write ("123456789"), Result::tooLarge, nullptr },
        { "a folder", folderInItsPlace, Result::failed, nullptr },
    };

#if ! JUCE_WINDOWS
    const auto sparseGigabyte = [] (const juce::File& file)
    {
        ASSERT_TRUE (file.create());
        // Extends the empty file to 1073741824 bytes without writing data, so on file systems with
        // sparse files it takes almost no room.
        ASSERT_EQ (truncate (file.getFullPathName().toRawUTF8(), 1 << 30), 0);
    };

    // Opened as a file is, a pipe would wait for a writer for ever.
    const auto pipe = [] (const juce::File& file)
    {
        ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0);
    };

    cases.push_back ({ "a gigabyte with nothing in it", sparseGigabyte, Result::tooLarge, nullptr });
    cases.push_back ({ "a pipe", pipe, Result::failed, nullptr });
#endif

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto file = caseFolder (i).getChildFile (target.getFileName());
        c.make (file);

        // Filled beforehand, with the 11 characters and no terminating zero, to show that a
        // successful read replaces the contents rather than adding to them, and that the other
        // results leave them alone.
        juce::MemoryBlock bytes ("held before", 11);
        EXPECT_EQ (StoreFiles::read (file, 8, bytes), c.expected);
        EXPECT_EQ (bytes.toString(), c.bytes != nullptr ? c.bytes : "held before");
    }
}

// The store reads the file again only when its stamp changed, so every write another program makes must show,
// even within one second and when it puts the modification time back; and a mere look must not.
TEST_F (StoreFilesTest, StampSeesEveryChangeOfTheFile)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> change;
        bool shows;
    };

    const auto read = [] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        ASSERT_EQ (StoreFiles::read (file, 100, bytes), StoreFiles::ReadResult::read);
    };

    // As an editor saving in place does: same size, same file.
    const auto rewrite = [] (const juce::File& file)
    {
        // The stream opens an existing file at its end and doesn't cut it short. Without going
        // back to 0 the file would grow from 9 to 18 bytes; with it, the size stays 9. Leaving the
        // lambda closes the stream, so the bytes are written before the next stamp.
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (stream.setPosition (0));
        ASSERT_TRUE (stream.writeText ("new bytes", false, false, nullptr));
    };

    const auto replaceIt = [] (const juce::File& file)
    {
        ASSERT_TRUE (replace (file, "new bytes").wasWritten());
    };

    const auto deleteIt = [] (const juce::File& file)
    {
        ASSERT_TRUE (file.deleteFile());
    };

    std::vector<Case> cases {
        { "read", read, false },
        { "rewritten in place", rewrite, true },
        { "replaced", replaceIt, true },
        { "deleted", deleteIt, true },
    };

#if ! JUCE_WINDOWS
    const auto rewriteAndPutTimeBack = [rewrite] (const juce::File& file)
    {
        struct stat before;
        ASSERT_EQ (stat (file.getFullPathName().toRawUTF8(), &before), 0);
        rewrite (file);
        // The first entry leaves the access time alone, the second restores the modification time.
        // The system still updates the status change time, so a stamp of size and modification
        // time alone would miss this rewrite.
        const timespec times[] { { 0, UTIME_OMIT }, before.st_mtim };
        ASSERT_EQ (utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
    };

    cases.push_back ({ "rewritten in place, the modification time put back", rewriteAndPutTimeBack, true });
#endif

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto file = caseFolder (i).getChildFile (target.getFileName());
        ASSERT_TRUE (replace (file, "old bytes").wasWritten());

        // A coarse file system clock ticks every few milliseconds: the change comes after the next tick, well
        // within the second.
        juce::Thread::sleep (20);
        const auto before = StoreFiles::stampOf (file);
        // Without a stamp of an existing file to start from, the deleted case would prove nothing.
        ASSERT_TRUE (before.exists);
        c.change (file);
        EXPECT_EQ (StoreFiles::stampOf (file) != before, c.shows);
    }
}
