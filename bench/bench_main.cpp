// vardimo-bench: the transformation and the filter on generated sources of 10^3 to 10^6
// lines, ending with a table of the figures against the targets.

#include "summary.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A missed target shows in the table; the run itself succeeded.
    reporter.printSummary(stdout);
    return 0;
}
