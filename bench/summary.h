// The table of figures against the targets that `make bench` ends with.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// What the window benchmark (bench/window) measured: "process DB" against setting the same
// text into the result pane alone, and the limit it holds the ratio to.
struct WindowFigures {
    long lines = 0;
    double processDbSeconds = 0;
    double setResultSeconds = 0;
    double limit = 0;
};

// Reads the figures the window benchmark wrote with --figures; nothing when the file is
// missing or unreadable.
std::optional<WindowFigures> readWindowFigures(const std::string& path);

// Prints Google Benchmark's usual console table and keeps each run's figures for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter();

    // Prints the runs as the console reporter does and keeps their figures.
    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints the table of figures against the targets, marking each one met or missed.
    void printSummary(std::FILE* out, const std::optional<WindowFigures>& window) const;

  private:
    struct Figures {
        double seconds = 0; // real time of one iteration
        std::map<std::string, double> counters;
    };
    const Figures* find(const std::string& name, long lines) const;
    const Figures* find(const std::string& name, const std::string& arguments) const;
    // The table of the sources shaped like exports, and their targets.
    void printExports(std::FILE* out) const;
    // Seconds of `name` against seconds of `baseline` at that size; nothing when either
    // did not run.
    std::optional<double> ratio(const std::string& name, const std::string& baseline,
                                long lines) const;
    std::optional<double> counter(const std::string& name, long lines,
                                  const std::string& counterName) const;

    std::map<std::string, Figures> figures_; // by benchmark name, e.g. "transform/10000"
    long repetitions_ = 1;                   // of each benchmark, as run
};

} // namespace bench
