#include "Program.h"

#include <benchmark/benchmark.h>

static void DecodeProgram (benchmark::State& state)
{
    Program source;
    const auto message = source.toSysEx (0);

    for (auto _ : state)
    {
        Program program;
        benchmark::DoNotOptimize (program.fromSysEx (message.data(), (int) message.size()));
    }
}
BENCHMARK (DecodeProgram);

static void EncodeProgram (benchmark::State& state)
{
    Program program;

    for (auto _ : state)
        benchmark::DoNotOptimize (program.toSysEx (0));
}
BENCHMARK (EncodeProgram);
