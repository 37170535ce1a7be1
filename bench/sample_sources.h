// The generated sources the benchmarks run on, made once per size.
#pragma once

#include "source_generator.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>

namespace bench {

// The sizes of source every benchmark runs on, in lines.
inline constexpr std::array<long, 4> kSizes{10000, 100000, 1000000, 3000000};

// Runs a benchmark on every size, in real time: a process waiting for its file or its turn
// on a core costs the user that time as well.
void onEverySize(benchmark::internal::Benchmark* benchmark);

// A realistic data block source of exactly `lines` lines, the same in every run.
const sourcegen::Source& sampleSource(std::size_t lines);

} // namespace bench
