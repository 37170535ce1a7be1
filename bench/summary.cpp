#include "summary.h"

#include <array>

namespace bench {
namespace {

constexpr std::array<long, 4> kSizes{1000, 10000, 100000, 1000000};

// The targets the transformation and the filter are held to.
constexpr double kMaxRatioToBaseline = 2.0; // at 10^6 lines, time against split and join
constexpr double kMaxPerLineGrowth = 1.3;   // cost per line at 10^6 against 10^4 lines
constexpr double kMaxMemoryRatio = 3.0;     // filter's peak memory against the input's size

} // namespace

SummaryReporter::SummaryReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) {
            continue;
        }
        Figures& f = figures_[run.run_name.function_name + "/" + run.run_name.args];
        // With --benchmark_repetitions the last repetition stands for all.
        f.secondsPerIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [name, counter] : run.counters) {
            f.counters[name] = counter.value;
        }
    }
}

const SummaryReporter::Figures* SummaryReporter::find(const std::string& name, long lines) const {
    const auto found = figures_.find(name + "/" + std::to_string(lines));
    return found == figures_.end() ? nullptr : &found->second;
}

void SummaryReporter::printSummary(std::FILE* out) const {
    std::fprintf(out, "\nVardimo figures against the targets\n");
    std::fprintf(out, "  %-9s %-17s %-17s %s\n", "lines", "transform", "split and join",
                 "transform time / split-and-join time");
    for (const long lines : kSizes) {
        const Figures* transform = find("transform", lines);
        const Figures* baseline = find("split_join", lines);
        std::fprintf(out, "  %-9ld ", lines);
        for (const Figures* f : {transform, baseline}) {
            if (f != nullptr) {
                std::fprintf(out, "%6.2f M lines/s  ", lines / f->secondsPerIteration / 1e6);
            } else {
                std::fprintf(out, "%-17s ", "not run");
            }
        }
        if (transform != nullptr && baseline != nullptr) {
            std::fprintf(out, "%.2fx",
                         transform->secondsPerIteration / baseline->secondsPerIteration);
        }
        std::fprintf(out, "\n");
    }

    std::fprintf(out, "\n  %-46s %8s %8s  %s\n", "target", "figure", "limit", "result");
    const auto row = [&](const char* what, const double* figure, double limit) {
        if (figure == nullptr) {
            std::fprintf(out, "  %-46s %8s %7.2fx  %s\n", what, "-", limit, "not run");
            return;
        }
        std::fprintf(out, "  %-46s %7.2fx %7.2fx  %s\n", what, *figure, limit,
                     *figure <= limit ? "met" : "MISSED");
    };

    const Figures* transformMillion = find("transform", 1000000);
    const Figures* baselineMillion = find("split_join", 1000000);
    const Figures* transformTenThousand = find("transform", 10000);
    double ratio = 0;
    if (transformMillion != nullptr && baselineMillion != nullptr) {
        ratio = transformMillion->secondsPerIteration / baselineMillion->secondsPerIteration;
    }
    row("transform vs split and join, 10^6 lines", ratio > 0 ? &ratio : nullptr,
        kMaxRatioToBaseline);

    double growth = 0;
    if (transformMillion != nullptr && transformTenThousand != nullptr) {
        growth = (transformMillion->secondsPerIteration / 1e6) /
                 (transformTenThousand->secondsPerIteration / 1e4);
    }
    row("cost per line, 10^6 vs 10^4 lines", growth > 0 ? &growth : nullptr, kMaxPerLineGrowth);

    const Figures* filter = find("filter", 1000000);
    double memory = 0;
    if (filter != nullptr && filter->counters.count("rss_per_input") != 0) {
        memory = filter->counters.at("rss_per_input");
    }
    row("filter peak memory vs input size, 10^6 lines", memory > 0 ? &memory : nullptr,
        kMaxMemoryRatio);
    if (memory > 0) {
        std::fprintf(out,
                     "  filter on 10^6 lines: %.2f s, input %.1f MiB, peak resident %.1f MiB\n",
                     filter->secondsPerIteration, filter->counters.at("input") / 1048576.0,
                     filter->counters.at("peak_rss") / 1048576.0);
    }
}

} // namespace bench
