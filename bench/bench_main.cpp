// vardimo-bench: the transformation and the filter on generated sources of 10^4 to 3x10^6
// lines, ending with a table of the figures against the targets.
//
//   vardimo-bench [--window-figures=FILE] [Google Benchmark's flags]
//
// FILE holds the window benchmark's figures (vardimo-window-bench --figures=FILE), which the
// table shows as well.

#include "summary.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // In process the benchmarks measure the work, not the kernel's page faults: the heap keeps
    // what it freed, as in the window, which processes one text after another, so that every
    // iteration meets the same memory whatever ran before it. (glibc would otherwise give
    // blocks above a threshold that moves with what was freed last back to the system, and an
    // iteration on a large text faulted in fresh pages or not depending on the benchmark
    // before it.) The programs the process benchmarks start pay for fresh memory, as any run
    // of the filter does.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);

    // Each benchmark runs five times and the table takes the median, which a build starting
    // elsewhere on the machine moves less than the mean. The repetitions of all benchmarks
    // run in a random order, so that a program and its baseline share whatever else the
    // machine is doing. Flags given on the command line override these.
    std::string defaults[] = {"--benchmark_repetitions=5",
                              "--benchmark_display_aggregates_only=true",
                              "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments{argv[0]};
    for (std::string& flag : defaults) {
        arguments.push_back(flag.data());
    }
    std::optional<std::string> windowFigures;
    constexpr std::string_view windowFlag = "--window-figures=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(windowFlag)) {
            windowFigures = std::string(argument.substr(windowFlag.size()));
        } else {
            arguments.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 2;
    }
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A missed target shows in the table; the run itself succeeded.
    reporter.printSummary(stdout,
                          windowFigures ? bench::readWindowFigures(*windowFigures) : std::nullopt);
    return 0;
}
