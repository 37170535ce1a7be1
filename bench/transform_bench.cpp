// The transformation against the least any line-based tool must do with the same text.

#include "datablock.h"
#include "sample_sources.h"
#include "split_join.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void countLines(benchmark::State& state, const std::string& text) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void transform(benchmark::State& state, const datablock::Options& options) {
    const std::string& text = bench::sampleSource(static_cast<std::size_t>(state.range(0))).text;
    for (auto _ : state) {
        std::string processed = datablock::processText(text, nullptr, options);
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

} // namespace

BENCHMARK_CAPTURE(transform, default, datablock::Options{})
    ->Name("transform")
    ->Apply(bench::onEverySize);
BENCHMARK_CAPTURE(transform, all, datablock::Options{.carryArraysAndStructures = true})
    ->Name("transform_all")
    ->Apply(bench::onEverySize);
BENCHMARK(splitJoin)->Name("split_join")->Apply(bench::onEverySize);
