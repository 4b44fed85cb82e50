#include "HostBenchmarkSupport.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

/*
    What a host pays for Sorvane's audio callback, next to a JUCE instrument that does nothing and has as many
    integer parameters: both bundles loaded through the test host, 64-sample blocks, the two plug-ins measured in
    turn within each round so that drift of the machine falls on both alike, and the median of five rounds.

    host_benchmarks [--sorvane <bundle>] [--blocks <per round>]
    --sorvane measures another build of Sorvane, such as an older one, against the same empty instrument.
*/
namespace
{
    constexpr int blockSize = 64;
    constexpr int rounds = 5;

    struct Subject
    {
        const char* name;
        std::unique_ptr<TestHost> host;
        juce::HostedAudioProcessorParameter* changed = nullptr; // the one parameter a change block moves
        std::vector<double> idle, oneChange; // nanoseconds per block, one entry per round
        int messagesPerChange = 0;
    };

    double nanosecondsPerBlock (Subject& subject, int blocks, bool changeOne)
    {
        const juce::MidiBuffer noMidi;
        const auto start = std::chrono::steady_clock::now();

        for (int block = 0; block < blocks; ++block)
        {
            // An automation lane that moves one parameter every block, as far as the value takes it each time.
            if (changeOne)
                TestHost::setParameter (*subject.changed, (block & 1) != 0 ? 0.75f : 0.25f);

            subject.host->runBlock (noMidi, blockSize);
        }

        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        return elapsed.count() / blocks;
    }

    bool loadSubject (Subject& subject, const juce::File& bundle)
    {
        subject.host = loadPrepared (bundle, blockSize, subject.name);

        if (subject.host == nullptr)
            return false;

        // The first parameter of the plug-in's own: for Sorvane part A's first table entry, which the synth takes.
        subject.changed = subject.host->plugin().getHostedParameter (0);

        // Once through, so that what a first change costs (and the check that it sends) stays out of the figures.
        TestHost::setParameter (*subject.changed, 0.75f);
        subject.messagesPerChange = subject.host->runBlock ({}, blockSize).getNumEvents();
        return true;
    }

    int run (const juce::File& sorvaneBundle, int blocks)
    {
        Subject sorvane { "Sorvane", {}, nullptr, {}, {}, 0 };
        Subject empty { "Empty instrument", {}, nullptr, {}, {}, 0 };

        if (! loadSubject (sorvane, sorvaneBundle) || ! loadSubject (empty, juce::File (EMPTY_INSTRUMENT_VST3_BUNDLE)))
            return 1;

        for (auto* subject : { &sorvane, &empty })
            nanosecondsPerBlock (*subject, blocks / 4, true);

        for (int round = 0; round < rounds; ++round)
        {
            for (auto* subject : { &sorvane, &empty })
                subject->idle.push_back (nanosecondsPerBlock (*subject, blocks, false));

            for (auto* subject : { &sorvane, &empty })
                subject->oneChange.push_back (nanosecondsPerBlock (*subject, blocks, true));
        }

        std::printf ("Sorvane: %s\n", sorvaneBundle.getFullPathName().toRawUTF8());
        std::printf ("%d-sample blocks, median of %d rounds of %d blocks each\n\n", blockSize, rounds, blocks);
        std::printf ("%-22s %12s %12s %8s\n", "block", "Sorvane ns", "empty ns", "ratio");

        const auto row = [] (const char* what, const std::vector<double>& ours, const std::vector<double>& theirs)
        {
            std::printf ("%-22s %12.0f %12.0f %7.2fx\n", what, median (ours), median (theirs), median (ours) / median (theirs));
        };

        row ("idle", sorvane.idle, empty.idle);
        row ("one parameter change", sorvane.oneChange, empty.oneChange);
        std::printf ("\nMIDI messages out per change: Sorvane %d, empty instrument %d\n",
                     sorvane.messagesPerChange,
                     empty.messagesPerChange);
        return 0;
    }
} // namespace

int main (int argc, char** argv)
{
    auto sorvaneBundle = TestHost::bundle();
    int blocks = 20000;

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]);

        if (option == "--sorvane")
            sorvaneBundle = juce::File (juce::CharPointer_UTF8 (argv[i + 1]));
        else if (option == "--blocks")
            blocks = juce::jmax (1, juce::String (argv[i + 1]).getIntValue());
    }

    // Sorvane keeps its settings under the home folder: the benchmark must not touch the real one.
    const auto home = makeScratchFolder ("sorvane-host-benchmarks-home");
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = run (sorvaneBundle, blocks);
    }

    home.deleteRecursively();
    return result;
}
