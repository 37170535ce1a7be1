// The short table of figures against the targets that `make bench` ends with.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints Google Benchmark's usual console table and keeps each run's figures for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter();

    // Prints the runs as the console reporter does and keeps their figures.
    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints the table of figures against the targets, marking each one met or missed.
    void printSummary(std::FILE* out) const;

  private:
    struct Figures {
        double secondsPerIteration = 0;
        std::map<std::string, double> counters;
    };
    const Figures* find(const std::string& name, long lines) const;

    std::map<std::string, Figures> figures_; // by benchmark name, e.g. "transform/1000"
};

} // namespace bench
