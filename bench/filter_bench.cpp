// The command-line filter as a whole process against vardimo-floor, which only reads, splits,
// joins and writes the same file: wall time, and each program's peak memory. POSIX only
// (posix_spawn); the benchmarks are not built for Windows.

#include "child_run.h"
#include "sample_sources.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Every program runs on the same file of a size, written once.
const std::filesystem::path& sampleFile(std::size_t lines) {
    static std::map<std::size_t, std::unique_ptr<bench::SourceFile>> files;
    auto& file = files[lines];
    if (!file) {
        file = std::make_unique<bench::SourceFile>(bench::sampleSource(lines).text,
                                                   std::to_string(lines));
    }
    return file->path();
}

// `PROGRAM FILE > /dev/null`, timed; its peak memory is measured once per size, in a run of
// its own under GNU time, which also brings the file into the page cache.
void process(benchmark::State& state, const std::string& program) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const sourcegen::Source& source = bench::sampleSource(lines);
    const std::filesystem::path& file = sampleFile(lines);

    static std::map<std::pair<std::string, std::size_t>, long> peaks;
    long& peakKiB = peaks[{program, lines}];
    if (peakKiB == 0) {
        peakKiB = bench::peakResidentKiB({program}, file);
    }
    if (peakKiB == 0) {
        state.SkipWithError("the program did not run under /usr/bin/time, or failed");
        return;
    }
    double childCpuSeconds = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runQuietly({program, file.string()});
        if (!run.succeeded) {
            state.SkipWithError("the program did not run or failed");
            return;
        }
        childCpuSeconds += run.cpuSeconds;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    const auto bytes = [](double value) {
        return benchmark::Counter(value, benchmark::Counter::kDefaults,
                                  benchmark::Counter::kIs1024);
    };
    state.counters["input"] = bytes(static_cast<double>(source.text.size()));
    state.counters["largest_block"] = bytes(static_cast<double>(source.largestDataBlock));
    state.counters["peak_rss"] = bytes(static_cast<double>(peakKiB) * 1024.0);
    // Google Benchmark's CPU column is this process's, which only waits: the child's own CPU
    // time per run, to set against the wall time.
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childCpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(process, cli, std::string(VARDIMO_CLI))
    ->Name("process/vardimo-cli")
    ->Apply(bench::onEverySize);
BENCHMARK_CAPTURE(process, floor, std::string(VARDIMO_FLOOR))
    ->Name("process/vardimo-floor")
    ->Apply(bench::onEverySize);
