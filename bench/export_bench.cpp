// The filter on sources shaped like project exports, where every member is assigned, against
// vardimo-floor: wall time, peak memory, and how often the block reader goes over each byte.

#include "child_run.h"
#include "sample_sources.h"
#include "stream.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Writes the file for a case and line ending on the first request and hands out the same one
// afterwards. The map is static, so the files last until the program exits, when the SourceFile
// destructors remove them.
const std::filesystem::path& exportFile(long exportCase, bool crlf) {
    static std::map<std::pair<long, bool>, std::unique_ptr<bench::SourceFile>> files;
    auto& file = files[{exportCase, crlf}];
    if (!file) {
        file = std::make_unique<bench::SourceFile>(bench::exportSource(exportCase, crlf).text,
                                                   "export-" + std::to_string(exportCase) +
                                                       (crlf ? "-crlf" : "-lf"));
    }
    return file->path();
}

benchmark::Counter bytes(double value) {
    return {value, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024};
}

// `PROGRAM [--all] FILE > /dev/null`, timed; its peak memory once, under GNU time.
void exportProcess(benchmark::State& state, const std::string& program) {
    const long exportCase = state.range(0);
    const bool crlf = state.range(1) != 0;
    const bool all = state.range(2) != 0;
    const sourcegen::Source& source = bench::exportSource(exportCase, crlf);
    const std::filesystem::path& file = exportFile(exportCase, crlf);
    std::vector<std::string> command{program};
    if (all) {
        command.push_back("--all");
    }
    // The library may enter this function several times for one benchmark, so the peak is kept
    // across calls. 0 stands for not yet measured; a failed measurement leaves 0 behind and is
    // tried again on the next call.
    static std::map<std::tuple<std::string, long, bool, bool>, long> peaks;
    long& peakKiB = peaks[{program, exportCase, crlf, all}];
    if (peakKiB == 0) {
        peakKiB = bench::peakResidentKiB(command, file);
    }
    if (peakKiB == 0) {
        state.SkipWithError("the program did not run under /usr/bin/time, or failed");
        return;
    }
    // Added after the measurement, because peakResidentKiB appends the file itself and would
    // otherwise pass it twice.
    command.push_back(file.string());
    for (auto _ : state) {
        if (!bench::runQuietly(command).succeeded) {
            state.SkipWithError("the program did not run or failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.text.size()));
    state.counters["input"] = bytes(static_cast<double>(source.text.size()));
    state.counters["declarations"] = bytes(static_cast<double>(source.largestDeclarationPart));
    state.counters["peak_rss"] = bytes(static_cast<double>(peakKiB) * 1024.0);
}

// The stream as the filter feeds it, in pieces of 1 MiB: how many bytes the block reader
// goes over for each byte of the text.
void bytesRead(benchmark::State& state) {
    const long exportCase = state.range(0);
    const bool crlf = state.range(1) != 0;
    datablock::Options options;
    options.carryArraysAndStructures = state.range(2) != 0;
    options.listKept = false;
    const std::string& text = bench::exportSource(exportCase, crlf).text;
    constexpr std::size_t piece = std::size_t{1} << 20;
    double timesRead = 0;
    for (auto _ : state) {
        datablock::StreamProcessor stream(
            options, [](std::string_view) { return true; }, [](const datablock::BlockReport&) {});
        for (std::size_t at = 0; at < text.size(); at += piece) {
            // substr shortens the last piece: a text of 2.5 MiB is fed as 1, 1 and 0.5 MiB.
            stream.feed(std::string_view(text).substr(at, piece));
        }
        stream.finish();
        // 1.0 means as many bytes read as the text has; 3 MiB read for a text of 2 MiB gives 1.5.
        timesRead = static_cast<double>(stream.bytesRead()) / static_cast<double>(text.size());
    }
    state.counters["times_read"] = timesRead;
}

void cli(benchmark::internal::Benchmark* benchmark) {
    bench::onEveryExport(benchmark, true);
}

void floorOnly(benchmark::internal::Benchmark* benchmark) {
    bench::onEveryExport(benchmark, false);
}

} // namespace

// The second macro argument is a token for the registered name; the cli given to Apply is the
// function above.
BENCHMARK_CAPTURE(exportProcess, cli, std::string(VARDIMO_CLI))
    ->Name("export/vardimo-cli")
    ->Apply(cli);
BENCHMARK_CAPTURE(exportProcess, floor, std::string(VARDIMO_FLOOR))
    ->Name("export/vardimo-floor")
    ->Apply(floorOnly);
// The result is a counter, not a time, so one pass is run; Repetitions(1) takes precedence over a
// repetition count given by flag.
BENCHMARK(bytesRead)->Name("export/bytes-read")->Apply(cli)->Iterations(1)->Repetitions(1);
