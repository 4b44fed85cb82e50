#pragma once

#include "FileFaults.h"
#include "StoreWorker.h"

#include "BankEditing.h"
#include "KeptChanges.h"
#include "Library.h"
#include "LibraryChanges.h"
#include "ScratchFolder.h"
#include "SettingsLock.h"
#include "StoreFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

// Real processes on one settings file: store_worker, started by the tests, beside stores of the test's own process.

// A worker's message thread never waits on the disk or the lock: the worker counts each call there that may, which
// no load of the machine changes. Where a test keeps the lock from the worker for seconds, a wait of any other kind
// would hold the message thread up for about as long: the longest hold-up is bounded too, far under those seconds
// and far over what a loaded machine and the sanitizers add. How short a hold-up is, the store benchmarks show.
constexpr double holdUpBoundMs = 1000.0;

/** What a worker printed, line by line, the calls that may wait its message thread made, and the longest hold-up
    of its message thread. */
struct Report
{
    juce::StringArray lines;
    int messageThreadWaits = -1;
    double longest = -1.0;

    bool has (const juce::String& line) const { return lines.contains (line); }
};

/** Nothing held the worker's message thread up. */
inline void expectMessageThreadFree (const Report& report)
{
    EXPECT_EQ (report.messageThreadWaits, 0) << "calls on the message thread that may wait on the disk or the lock";
    EXPECT_LE (report.longest, holdUpBoundMs);
}

/** Removes the temporary of each write to a target whose name starts with prefix, at most times times: what another
    process's start does to one it takes for a kill's. */
class ScopedTemporaryRemover
{
public:
    ScopedTemporaryRemover (const juce::String& prefix, int times)
    {
        StoreFiles::setTemporaryWritten ([this, prefix, times] (const juce::File& temporary, const juce::File& target)
                                         {
                                             if (target.getFileName().startsWith (prefix) && removed < times && temporary.deleteFile())
                                                 ++removed;
                                         });
    }

    ~ScopedTemporaryRemover() { StoreFiles::setTemporaryWritten ({}); }

    std::atomic<int> removed { 0 };
};

// Where a temporary is gone, its link (POSIX) or move (Windows) fails with error 2 on both.
inline const auto temporaryGone = StoreFiles::systemText (ENOENT);

class StoreProcessTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        folder.deleteRecursively();
        letGoFile.deleteFile();
    }

    std::unique_ptr<juce::ChildProcess> start (const juce::StringArray& args)
    {
        juce::StringArray command { SORVANE_STORE_WORKER };
        command.addArray (args);

        // Wine now and then fails to start a process while its server is busy: tried again before it counts.
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            // Standard output only: a Debug build of JUCE greets on the error stream.
            auto process = std::make_unique<juce::ChildProcess>();

            if (process->start (command, juce::ChildProcess::wantStdOut))
                return process;

            juce::Thread::sleep (200);
        }

        ADD_FAILURE() << "the worker can't be started: " << command.joinIntoString (" ");
        return std::make_unique<juce::ChildProcess>();
    }

    /** The worker's next line, as it prints it. */
    static juce::String nextLine (juce::ChildProcess& process)
    {
        std::string line;
        char c = 0;

        // On Windows a read that finds the pipe empty and then the process ended gives nothing, though the process
        // may have printed its last in between: read once more.
        const auto readOne = [&process, &c]
        {
            return process.readProcessOutput (&c, 1) == 1 || process.readProcessOutput (&c, 1) == 1;
        };

        while (readOne() && c != '\n')
            line.push_back (c);

        return juce::String (line).trimEnd();
    }

    /** Waits for the worker to end well, with what it printed. */
    static Report finish (juce::ChildProcess& process, juce::StringArray printed = {})
    {
        // What is left after a read that stopped too soon, as above, is read once the process has surely ended.
        auto output = process.readAllProcessOutput();
        EXPECT_TRUE (process.waitForProcessToFinish (60000));
        output << process.readAllProcessOutput();
        printed.addLines (output);
        printed.removeEmptyStrings();
        EXPECT_EQ (process.getExitCode(), 0u) << printed.joinIntoString ("\n");

        Report report { printed };
        const auto valueOf = [&printed] (const juce::String& prefix, int fromEnd)
        {
            const auto line = printed[printed.size() - fromEnd];
            EXPECT_TRUE (line.startsWith (prefix)) << printed.joinIntoString ("\n");
            return line.fromFirstOccurrenceOf (prefix, false, false);
        };

        report.messageThreadWaits = valueOf ("message-thread waits ", 2).getIntValue();
        report.longest = valueOf ("longest ", 1).getDoubleValue();
        return report;
    }

    /** Starts a worker that holds the lock, once it holds it: for ms, or until letGo(). */
    std::unique_ptr<juce::ChildProcess> holdLock (int ms = untilLetGo)
    {
        auto holder = start ({ "hold", settings.getFullPathName(), juce::String (ms), letGoFile.getFullPathName() });
        EXPECT_EQ (nextLine (*holder), "held");
        return holder;
    }

    /** Has the holder let the lock go, once it ends. */
    void letGo (juce::ChildProcess& holder)
    {
        EXPECT_TRUE (letGoFile.create());
        EXPECT_TRUE (holder.waitForProcessToFinish (30000));
        letGoFile.deleteFile();
    }

    /** Longer than any test waits: a machine however loaded leaves the lock with its holder until it is let go. */
    static constexpr int untilLetGo = 600000;

    /** How long a worker may take to have its store tell the status line something, or save: on a loaded machine
        its start alone may take seconds. */
    static constexpr int firstWordMs = 30000;

    /** One change made by a worker, whose status line comes back at once, the rest at finish: the first thing the
        store told it, or none once the change is saved, or what it says after reportMs. */
    std::unique_ptr<juce::ChildProcess> changeAndReport (int id, int reportMs, int waitMs, juce::int64 fileSizeLimit = 0)
    {
        return start ({ "change-and-report", settings.getFullPathName(), juce::String (id), juce::String (reportMs), juce::String (waitMs), juce::String (fileSizeLimit) });
    }

    /** The worker's status line, once it prints it. */
    static juce::String statusOf (juce::ChildProcess& process, juce::StringArray& printed)
    {
        for (auto line = nextLine (process); line.isNotEmpty(); line = nextLine (process))
        {
            printed.add (line);

            if (line.startsWith ("status"))
                return line.fromFirstOccurrenceOf ("status", false, false).trim();
        }

        return "(no status)";
    }

    static juce::StringArray programNames (const Library& library)
    {
        juce::StringArray names;

        for (const auto& bank : library.banks)
            for (const auto& entry : bank.entries)
                names.add (programName (entry));

        return names;
    }

    /** How often a program of this name is in the store. */
    static int countOf (const Library& library, const juce::String& name)
    {
        const auto names = programNames (library);
        return (int) std::count (names.begin(), names.end(), name);
    }

    /** Worker id's change (a program, a clipboard slot) kept beside the file by its close, as another process holds
        the lock past it. */
    void keepChangeOfWorker (int id)
    {
        auto holder = holdLock();
        auto worker = start ({ "change-and-close", settings.getFullPathName(), juce::String (id) });
        expectMessageThreadFree (finish (*worker));
        letGo (*holder);
    }

    juce::Array<juce::File> keptFiles() const
    {
        return folder.findChildFiles (juce::File::findFiles, false, "Sorvane-unsaved*");
    }

    /** The names of the bank files beside the settings, in order. */
    juce::StringArray bankFileNames() const
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.MM2-BANK.syx"))
            names.add (file.getFileName());

        names.sort (false);
        return names;
    }

    /** How often a program of this name is in the bank files, and in the kept files' added programs. */
    int countBesideSettings (const juce::String& name) const
    {
        int count = 0;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.MM2-BANK.syx"))
        {
            const auto bytes = bytesOf (file);
            std::vector<ProgramEntry> found;
            parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize(), found);
            count += (int) std::count_if (found.begin(), found.end(), [&name] (const ProgramEntry& entry)
                                          {
                                              return programName (entry) == name;
                                          });
        }

        for (const auto& file : keptFiles())
        {
            const auto bytes = bytesOf (file);

            if (const auto kept = KeptChanges::read (bytes.getData(), bytes.getSize()))
                for (const auto& change : kept->changes)
                    if (const auto* add = std::get_if<LibraryChanges::AddPrograms> (&change))
                        for (const auto& program : add->programs)
                            count += programName (ProgramEntry { program, false }) == name ? 1 : 0;
        }

        return count;
    }

    static std::vector<ProgramEntry> programsNamed (const juce::String& name, int count)
    {
        Program program;
        program.name = name;
        return std::vector<ProgramEntry> ((size_t) count, ProgramEntry { program.toSysEx (-1), false });
    }

    /** What the store would read from the settings file now. */
    std::unique_ptr<Library> reread()
    {
        auto library = std::make_unique<Library> (settings);
        EXPECT_TRUE (library->waitUntilSaved (30000));
        return library;
    }

    /** A settings file with some programs, written by a store, and its lock file beside it. */
    void writeStartingFile (int programs)
    {
        Library library (settings);
        std::vector<ProgramEntry> entries ((size_t) programs);

        for (auto& entry : entries)
            entry.data = Program().toSysEx (-1);

        library.change (LibraryChanges::appendFromFile (1, entries, "Start.syx"));
        ASSERT_TRUE (library.waitUntilSaved (30000));
    }

    juce::MemoryBlock bytesOf (const juce::File& file) const
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** Files beside the settings that a write left behind. */
    juce::StringArray leftBehind() const
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        {
            const auto name = file.getFileName();

            if (name != "Sorvane.settings" && name != "Sorvane.settings.lock" && ! name.startsWith ("Sorvane-unsaved"))
                names.add (name);
        }

        return names;
    }

    juce::File folder = makeScratchFolder ("sorvane-store-test");
    juce::File settings = folder.getChildFile ("Sorvane.settings");
    juce::File letGoFile = folder.getSiblingFile (folder.getFileName() + "-let-go");
    juce::ScopedJuceInitialiser_GUI juceInit;
};
