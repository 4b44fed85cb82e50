#pragma once

#include "FileFaults.h"
#include "StoreWorker.h"

#include "BankEditing.h"
#include "Library.h"
#include "LibraryChanges.h"
#include "ScratchFolder.h"
#include "SettingsLock.h"

#include <gtest/gtest.h>

// Real processes on one settings file: store_worker, started by the tests, beside stores of the test's own process.

// The longest a store's call or message may hold up a worker's message thread, with room for a loaded machine
// and the sanitizers: nothing there waits on the disk or the lock, where a change used to hold it for seconds.
constexpr double boundMs = 100.0;

/** What a worker printed, line by line, and the longest hold-up of its message thread. */
struct Report
{
    juce::StringArray lines;
    double longest = -1.0;

    bool has (const juce::String& line) const { return lines.contains (line); }
};

class StoreProcessTest : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    std::unique_ptr<juce::ChildProcess> start (const juce::StringArray& args)
    {
        auto process = std::make_unique<juce::ChildProcess>();
        juce::StringArray command { SORVANE_STORE_WORKER };
        command.addArray (args);

        // Standard output only: a Debug build of JUCE greets on the error stream.
        EXPECT_TRUE (process->start (command, juce::ChildProcess::wantStdOut));
        return process;
    }

    /** The worker's next line, as it prints it. */
    static juce::String nextLine (juce::ChildProcess& process)
    {
        std::string line;
        char c = 0;

        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            line.push_back (c);

        return juce::String (line).trimEnd();
    }

    /** Waits for the worker to end well, with what it printed. */
    static Report finish (juce::ChildProcess& process, juce::StringArray printed = {})
    {
        printed.addLines (process.readAllProcessOutput());
        printed.removeEmptyStrings();
        EXPECT_TRUE (process.waitForProcessToFinish (60000));
        EXPECT_EQ (process.getExitCode(), 0u) << printed.joinIntoString ("\n");

        Report report { printed };
        const auto last = printed.strings.getLast();
        EXPECT_TRUE (last.startsWith ("longest ")) << printed.joinIntoString ("\n");
        report.longest = last.fromFirstOccurrenceOf ("longest ", false, false).getDoubleValue();
        return report;
    }

    /** Starts a worker that holds the lock, once it holds it. */
    std::unique_ptr<juce::ChildProcess> holdLock (int ms)
    {
        auto holder = start ({ "hold", settings.getFullPathName(), juce::String (ms) });
        EXPECT_EQ (nextLine (*holder), "held");
        return holder;
    }

    /** One change made by a worker, whose status line after reportMs comes back at once, the rest at finish. */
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
        auto holder = holdLock (2500);
        auto worker = start ({ "change-and-close", settings.getFullPathName(), juce::String (id) });
        EXPECT_LE (finish (*worker).longest, boundMs);
        EXPECT_TRUE (holder->waitForProcessToFinish (30000));
    }

    juce::Array<juce::File> keptFiles() const
    {
        return folder.findChildFiles (juce::File::findFiles, false, "Sorvane-unsaved*");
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
    juce::ScopedJuceInitialiser_GUI juceInit;
};
