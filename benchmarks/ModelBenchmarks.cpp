/*
 * Times the making, decoding and encoding of single programs and the parsing of a 128-program
 * bank, in both layouts. Messages to decode or parse are built before the timed loop, so their
 * encoding is not counted.
 */
#include "FullBank.h"
#include "LibraryBank.h"

#include <benchmark/benchmark.h>

namespace
{
    void parseBank (benchmark::State& state, bool legacy)
    {
        const auto bytes = fullBankFile (legacy);
        std::vector<ProgramEntry> entries;
        // Room for the whole bank up front, which clear() keeps, so the list need not grow while
        // timed.
        entries.reserve (128);

        for (auto _ : state)
        {
            entries.clear();
            benchmark::DoNotOptimize (parseSysExPrograms (static_cast<const juce::uint8*> (bytes.getData()),
                                                          (int) bytes.getSize(), entries));
        }
    }
}

static void NewProgram (benchmark::State& state)
{
    for (auto _ : state)
    {
        Program program;
        benchmark::DoNotOptimize (program.values.data());
    }
}
BENCHMARK (NewProgram);

static void DecodeProgram (benchmark::State& state)
{
    Program source;
    const auto message = source.toSysEx (0);

    for (auto _ : state)
    {
        // Made anew each round, so the time includes a construction, which DecodeLegacyProgram
        // leaves out by reusing one program.
        Program program;
        benchmark::DoNotOptimize (program.fromSysEx (message.data(), (int) message.size()));
    }
}
BENCHMARK (DecodeProgram);

static void DecodeLegacyProgram (benchmark::State& state)
{
    // Entry 0 of the bank is the default program and each later one randomizes the one before, so
    // entry 5 is five steps from the default.
    const auto message = fullBank()[5].toLegacySysEx (0);
    Program program;

    for (auto _ : state)
        benchmark::DoNotOptimize (program.fromSysEx (message.data(), (int) message.size()));
}
BENCHMARK (DecodeLegacyProgram);

static void EncodeProgram (benchmark::State& state)
{
    Program program;

    for (auto _ : state)
        benchmark::DoNotOptimize (program.toSysEx (0));
}
BENCHMARK (EncodeProgram);

static void EncodeLegacyProgram (benchmark::State& state)
{
    Program program;

    for (auto _ : state)
        benchmark::DoNotOptimize (program.toLegacySysEx (0));
}
BENCHMARK (EncodeLegacyProgram);

static void ParseBankFile128 (benchmark::State& state)          { parseBank (state, false); }
BENCHMARK (ParseBankFile128);

static void ParseLegacyBankFile128 (benchmark::State& state)    { parseBank (state, true); }
BENCHMARK (ParseLegacyBankFile128);
