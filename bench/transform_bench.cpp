// The transformation against the least any line-based tool must do with the same text.

#include "datablock.h"
#include "sample_sources.h"
#include "split_join.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Must follow the timed loop, when iterations() holds the final count. The totals cover all
// iterations, and the library divides them by the time to give lines and bytes per second.
void countLines(benchmark::State& state, const std::string& text) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The text is fetched before the loop, so generating it is not timed. Allocating and freeing the
// result is, as in splitJoin, which keeps the two comparable.
void transform(benchmark::State& state, const datablock::Options& options) {
    const std::string& text = bench::sampleSource(static_cast<std::size_t>(state.range(0))).text;
    for (auto _ : state) {
        std::string processed = datablock::processText(text, nullptr, options);
        // Keeps the compiler from dropping a result that nothing reads.
        benchmark::DoNotOptimize(processed.data());
    }
    countLines(state, text);
}

void splitJoin(benchmark::State& state) {
    const std::string& text = bench::sampleSource(static_cast<std::size_t>(state.range(0))).text;
    for (auto _ : state) {
        std::string joined = bench::splitAndJoin(text);
        benchmark::DoNotOptimize(joined.data());
    }
    countLines(state, text);
}

// A million blocks of one line each, every member assigned: what costs per block, not per
// line, shows here.
void oneLineBlocks(benchmark::State& state) {
    std::string text;
    const std::string_view block =
        "DATA_BLOCK DB 1 STRUCT A : INT ; END_STRUCT BEGIN A := 1; END_DATA_BLOCK\n";
    // Each block ends in one line feed, so range(0) is the number of blocks and also of lines, as
    // countLines expects.
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        text += block;
    }
    for (auto _ : state) {
        // A fresh report for each iteration, so the count below covers this pass alone.
        datablock::Report report;
        std::string processed = datablock::processText(text, &report);
        benchmark::DoNotOptimize(processed.data());
        if (report.blocks.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("not every block was read");
        }
    }
    countLines(state, text);
}

} // namespace

// SummaryReporter looks these figures up by the names "transform", "transform_all" and
// "split_join"; renaming one here without the other turns its rows into dashes.
BENCHMARK_CAPTURE(transform, default, datablock::Options{})
    ->Name("transform")
    ->Apply(bench::onEverySize);
BENCHMARK_CAPTURE(transform, all, datablock::Options{.carryArraysAndStructures = true})
    ->Name("transform_all")
    ->Apply(bench::onEverySize);
BENCHMARK(splitJoin)->Name("split_join")->Apply(bench::onEverySize);
BENCHMARK(oneLineBlocks)
    ->Name("one_line_blocks")
    ->Arg(1'000'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
