// The transformation against the least any line-based tool must do with the same text.

#include "datablock.h"
#include "sample_sources.h"

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The baseline: find the line breaks, keep the lines, join them again.
std::string splitAndJoin(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            joined += '\n';
        }
        joined += lines[i];
    }
    return joined;
}

void countLines(benchmark::State& state, const std::string& text) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void transform(benchmark::State& state) {
    const std::string& text = bench::sampleSource(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string processed = datablock::processText(text);
        benchmark::DoNotOptimize(processed.data());
    }
    countLines(state, text);
}

void splitJoin(benchmark::State& state) {
    const std::string& text = bench::sampleSource(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string joined = splitAndJoin(text);
        benchmark::DoNotOptimize(joined.data());
    }
    countLines(state, text);
}

} // namespace

BENCHMARK(transform)
    ->Name("transform")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(splitJoin)
    ->Name("split_join")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
