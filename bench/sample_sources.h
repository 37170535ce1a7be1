// The generated sources the benchmarks run on, made once per size.
#pragma once

#include "source_generator.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <string_view>

namespace bench {

// The sizes of source every benchmark runs on, in lines.
inline constexpr std::array<long, 4> kSizes{10000, 100000, 1000000, 3000000};

// Runs a benchmark on every size, in real time: a process waiting for its file or its turn
// on a core costs the user that time as well.
void onEverySize(benchmark::internal::Benchmark* benchmark);

// A realistic data block source of exactly `lines` lines, the same in every run.
const sourcegen::Source& sampleSource(std::size_t lines);

// The sources in the shape of a project export, where every member is assigned, and today's
// generated source beside them. Each runs with LF and with CRLF line ends.
struct ExportCase {
    std::string_view label;
    std::size_t blocks = 0;  // export-shaped data blocks; 0 for the generated source
    std::size_t members = 0; // top-level members of each
};
// About 120 bytes a member with its assignment: 2 MB blocks, then one block of 40 MB.
inline constexpr std::array<ExportCase, 3> kExportCases{{
    {"20 blocks of 2 MB", 20, 17000},
    {"one block of 40 MB", 1, 340000},
    {"generated, 10^6 lines", 0, 0},
}};
// The index of the generated source in kExportCases, and its size.
inline constexpr long kGeneratedCase = 2;
inline constexpr std::size_t kGeneratedLines = 1000000;

const sourcegen::Source& exportSource(long exportCase, bool crlf);

// Runs a benchmark on every export case, LF and CRLF, and when `withAll` with and without
// --all: the arguments are (case, crlf, all).
void onEveryExport(benchmark::internal::Benchmark* benchmark, bool withAll);

} // namespace bench
