#include "BenchmarkRoutes.h"
#include "HostBenchmarkSupport.h"
#include "IdleCpu.h"
#include "MessagePump.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

/*
    What an open editor that nothing changes costs the host's process, next to JUCE's own cost for a window: the
    empty instrument's bare editor. Both bundles are loaded through the test host and play 64-sample blocks at real
    time on an audio thread of their own, as in a DAW. In each round every editor is measured closed, then open,
    for a few seconds each, the two editors in turn, so that drift of the machine falls on both alike. The figures
    are medians over the rounds: the process's and the message thread's CPU in points of one core, and how often
    the message thread woke, which a busy machine disturbs least. Run it on one core with its display, e.g.
    taskset -c 5 xvfb-run -a taskset -c 5 host_idle_editor.

    host_idle_editor [--routes 0|6] [--rounds <n>] [--milliseconds <per phase>] [--sorvane <bundle>] [--pointer away|over]
    --routes gives part A six modulation routes, and Sorvane's editor their rings and rows.
    --pointer over rests the pointer over the editors instead of beside them, where a musician's usually is.
*/
namespace
{
    constexpr int blockSize = 64;
    constexpr int settleMilliseconds = 500; // after opening or closing: the first paints are not idle

    /** Plays blocks on both plug-ins at the pace of a 48 kHz audio interface until it is destroyed. */
    class AudioThread
    {
    public:
        explicit AudioThread (std::vector<TestHost*> hostsToPlay)
            : hosts (std::move (hostsToPlay)), thread ([this]
                                                       {
                                                           run();
                                                       })
        {
        }

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

    private:
        void run()
        {
            const std::chrono::nanoseconds period ((long long) (1.0e9 * blockSize / TestHost::sampleRate));
            const juce::MidiBuffer noMidi;
            auto next = std::chrono::steady_clock::now();

            while (! stop)
            {
                for (auto* host : hosts)
                    host->runBlock (noMidi, blockSize);

                next += period;
                std::this_thread::sleep_until (next);
            }
        }

        std::vector<TestHost*> hosts;
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    struct Subject
    {
        const char* name;
        std::unique_ptr<TestHost> host;
        std::vector<CpuShares> closed, open; // one entry per round
    };

    /** Sets a parameter of part A to a raw value of its range, which starts at lowest. */
    bool setRaw (TestHost& host, const juce::String& name, int raw, int lowest)
    {
        auto* parameter = host.findParameter ("A " + name);

        if (parameter == nullptr || parameter->getNumSteps() < 2)
            return false;

        TestHost::setParameter (*parameter, (float) (raw - lowest) / (float) (parameter->getNumSteps() - 1));
        return true;
    }

    /** Six routes of part A, two of them to one knob. */
    bool addRoutes (TestHost& host)
    {
        for (int slot = 0; slot < (int) benchmarkRoutes.size(); ++slot)
        {
            const auto prefix = "Modulation slot " + juce::String (slot + 1) + " ";

            if (! setRaw (host, prefix + "destination", benchmarkRoutes[(size_t) slot].destination, 0)
                || ! setRaw (host, prefix + "amount", benchmarkRoutes[(size_t) slot].amount + 128, 29)
                || ! setRaw (host, prefix + "source", benchmarkRoutes[(size_t) slot].source, 0))
                return false;
        }

        return true;
    }

    /** The editor in a window of its own on the desktop, as a DAW shows it, for as long as this lives. */
    struct OpenEditor
    {
        explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;

            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        ~OpenEditor()
        {
            if (editor != nullptr)
                editor->getAudioProcessor()->editorBeingDeleted (editor.get());
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    bool load (Subject& subject, const juce::File& bundle)
    {
        subject.host = loadPrepared (bundle, blockSize, subject.name);

        if (subject.host == nullptr)
            return false;
        return true;
    }

    int run (const juce::File& sorvaneBundle, int routes, int rounds, int milliseconds, bool pointerOver)
    {
        quietenXErrors();
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();

        if (display == nullptr)
        {
            std::fprintf (stderr, "no display: run under xvfb-run\n");
            return 1;
        }

        // A virtual display starts with the pointer in its middle, over the windows; an editor may do more while
        // the pointer is over it (tooltips), so where it rests is chosen.
        juce::Desktop::setMousePosition (pointerOver ? juce::Point<int> (200, 200) : display->totalArea.getBottomRight() - juce::Point<int> (2, 2));

        Subject bare { "bare JUCE editor", {}, {}, {} };
        Subject sorvane { "Sorvane", {}, {}, {} };

        if (! load (bare, juce::File (EMPTY_INSTRUMENT_VST3_BUNDLE)) || ! load (sorvane, sorvaneBundle))
            return 1;

        if (routes > 0 && ! addRoutes (*sorvane.host))
        {
            std::fprintf (stderr, "Sorvane: the modulation slots' parameters were not found\n");
            return 1;
        }

        AudioThread audio ({ bare.host.get(), sorvane.host.get() });

        // Once each, so that what a first opening costs (fonts, images, the window system) stays out.
        for (auto* subject : { &bare, &sorvane })
        {
            OpenEditor window (subject->host->plugin());

            if (window.editor == nullptr)
            {
                std::fprintf (stderr, "%s: no editor\n", subject->name);
                return 1;
            }

            pumpMessages (settleMilliseconds);
        }

        pumpMessages (settleMilliseconds);

        for (int round = 0; round < rounds; ++round)
        {
            for (auto* subject : { &bare, &sorvane })
            {
                subject->closed.push_back (idleCpuShares (milliseconds));

                {
                    OpenEditor window (subject->host->plugin());
                    pumpMessages (settleMilliseconds);
                    subject->open.push_back (idleCpuShares (milliseconds));
                }

                pumpMessages (settleMilliseconds);
            }
        }

        std::printf ("Sorvane: %s, %d routes, the pointer %s the editors\n", sorvaneBundle.getFullPathName().toRawUTF8(), routes, pointerOver ? "over" : "away from");
        std::printf ("%d-sample blocks at real time, medians of %d rounds of %d ms closed and %d ms open\n\n",
                     blockSize,
                     rounds,
                     milliseconds,
                     milliseconds);
        std::printf ("open editor, over closed     %22s %22s %22s\n", "process, points", "message thread, points", "its wake-ups a second");
        std::printf ("%-28s %11s %10s %11s %10s %11s %10s\n", "", "", "over bare", "", "over bare", "", "over bare");

        // Each round's cost of the open editor, and that less the bare editor's in the same round.
        const auto costs = [&] (const Subject& subject, double CpuShares::*figure, double scale)
        {
            std::vector<double> cost, overBare;

            for (size_t i = 0; i < subject.open.size(); ++i)
            {
                const auto c = scale * (subject.open[i].*figure - subject.closed[i].*figure);
                cost.push_back (c);
                overBare.push_back (c - scale * (bare.open[i].*figure - bare.closed[i].*figure));
            }

            return std::pair (median (cost), median (overBare));
        };

        for (auto* subject : { &bare, &sorvane })
        {
            const auto process = costs (*subject, &CpuShares::process, 100.0);
            const auto messageThread = costs (*subject, &CpuShares::messageThread, 100.0);
            const auto wakeUps = costs (*subject, &CpuShares::wakeUpsPerSecond, 1.0);
            std::printf ("%-28s %11.2f %+10.2f %11.2f %+10.2f %11.0f %+10.0f\n",
                         subject->name,
                         process.first,
                         process.second,
                         messageThread.first,
                         messageThread.second,
                         wakeUps.first,
                         wakeUps.second);
        }

        return 0;
    }
} // namespace

int main (int argc, char** argv)
{
    auto sorvaneBundle = TestHost::bundle();
    int routes = 0, rounds = 5, milliseconds = 2000;
    auto pointerOver = false;

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]);
        const auto value = juce::String (argv[i + 1]).getIntValue();

        if (option == "--sorvane")
            sorvaneBundle = juce::File (juce::CharPointer_UTF8 (argv[i + 1]));
        else if (option == "--routes")
            routes = value;
        else if (option == "--rounds")
            rounds = juce::jmax (1, value);
        else if (option == "--milliseconds")
            milliseconds = juce::jmax (100, value);
        else if (option == "--pointer")
            pointerOver = juce::String (argv[i + 1]) == "over";
    }

    // Sorvane keeps its settings under the home folder: the benchmark must not touch the real one.
    const auto home = makeScratchFolder ("sorvane-idle-editor-home");
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = run (sorvaneBundle, routes, rounds, milliseconds, pointerOver);
    }

    home.deleteRecursively();
    return result;
}
