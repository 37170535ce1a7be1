/*
 * Turns benchmark runs into tables of figures and verdicts against fixed limits. ReportRuns files
 * each usable run under its name and arguments as the runs come in, and printSummary, called once
 * they are done, looks the figures up by rebuilding the same keys. A figure that is absent travels
 * as an empty optional from the lookups through ratio and counter to the print helpers, which show
 * a dash or "not run". Times are kept in seconds and sizes in bytes, and they are converted only
 * for printing or for comparison with a limit.
 */
#include "summary.h"

#include "sample_sources.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace bench {
namespace {

// The targets, each at 10^6 lines.
constexpr long kTargetLines = 1000000;
// Applied both to the default transformation and to the one with carryArraysAndStructures.
constexpr double kMaxTransformRatio = 1.5; // real time against split and join, in process
constexpr double kMaxProcessRatio = 1.5;   // vardimo-cli against vardimo-floor, wall time
// In MiB, while the peak_rss counter is in bytes, so printSummary converts the figure before
// comparing.
constexpr double kMaxPeakMiB = 16.0;       // vardimo-cli's peak resident memory
// Sources shaped like exports: vardimo-cli against vardimo-floor, by shape; with --all.
constexpr double kMaxExportRatio[] = {1.3, 1.5, 1.5};
// One limit for all shapes with --all, while kMaxExportRatio is indexed by the position in
// kExportCases and holds for default options.
constexpr double kMaxExportAllRatio = 1.5;
// Peak memory: a multiple of the largest block's declaration part, plus a constant.
constexpr double kPeakPerDeclarationByte = 4.0;
constexpr double kPeakConstantMiB = 8.0;
// The block reader may go over each byte of the text once. The comparison works at two decimals,
// so 1.004 still counts as 1.00x.
constexpr double kMaxTimesRead = 1.0;
// Flat memory: the peak on the largest source against the peak on 10^5 lines.
constexpr long kFlatFrom = 100000;
// Both ends of this comparison, like kTargetLines, must be sizes in kSizes; otherwise no run has
// the key and the target stays "not run".
constexpr long kFlatTo = 3000000;
// From 10^5 to 3x10^6 lines the input grows 30 times, while the peak may grow by a quarter.
constexpr double kMaxPeakGrowth = 1.25;

constexpr double kMiB = 1024.0 * 1024.0;

// Moves trailing zeros into the exponent: 3000000 becomes 3 with exponent 6, "3x10^6", and 100000
// becomes "10^5" because a mantissa of 1 is dropped. A number such as 1500 keeps its other digits,
// "15x10^2".
std::string sizeLabel(long lines) {
    int exponent = 0;
    long mantissa = lines;
    while (mantissa >= 10 && mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    const std::string power = "10^" + std::to_string(exponent);
    return mantissa == 1 ? power : std::to_string(mantissa) + "x" + power;
}

// Takes seconds and prints milliseconds. The width covers the number and its unit, so 3 characters
// are taken off for " ms" and the dash for a missing figure fills the same column.
void printMilliseconds(std::FILE* out, int width, const std::optional<double>& seconds) {
    if (seconds) {
        std::fprintf(out, " %*.1f ms", width - 3, *seconds * 1e3);
    } else {
        std::fprintf(out, " %*s", width, "-");
    }
}

// Six characters for the number plus the "x" make the 7 columns that the dash takes too.
void printRatio(std::FILE* out, const std::optional<double>& ratio) {
    if (ratio) {
        std::fprintf(out, " %6.2fx", *ratio);
    } else {
        std::fprintf(out, " %7s", "-");
    }
}

// Takes bytes. As in printMilliseconds, the width includes the unit, here 4 characters for " MiB".
void printMiB(std::FILE* out, int width, const std::optional<double>& bytes) {
    if (bytes) {
        std::fprintf(out, " %*.1f MiB", width - 4, *bytes / kMiB);
    } else {
        std::fprintf(out, " %*s", width, "-");
    }
}

enum class Unit { Ratio, MiB };

// printTarget also compares these texts, so the number of decimals here decides how near a limit a
// figure still passes.
std::string formatted(double value, Unit unit) {
    char text[32];
    if (unit == Unit::MiB) {
        std::snprintf(text, sizeof text, "%.1f MiB", value);
    } else {
        std::snprintf(text, sizeof text, "%.2fx", value);
    }
    return text;
}

// One row of the targets: the figure, its limit and whether it is met.
void printTarget(std::FILE* out, const std::string& what, const std::optional<double>& figure,
                 double limit, Unit unit) {
    // A figure is met when it is within the limit or prints the same as the limit, so that no row
    // shows two equal numbers and "missed". With a limit of 1.5, 1.504 prints as 1.50x and is met;
    // 1.506 prints as 1.51x and is missed. The temporary strings behind c_str() live until the
    // whole call has ended.
    std::fprintf(out, "  %-58s %10s %10s  %s\n", what.c_str(),
                 figure ? formatted(*figure, unit).c_str() : "-", formatted(limit, unit).c_str(),
                 !figure ? "not run"
                         : (formatted(*figure, unit) == formatted(limit, unit) || *figure <= limit
                                ? "met"
                                : "missed"));
}

} // namespace

// Expects four numbers separated by white space, in the order lines, seconds of "process DB",
// seconds of setting the text, limit. A file that did not open fails at the first read, and a
// short or malformed one at the number concerned; either way no partial figures are returned.
std::optional<WindowFigures> readWindowFigures(const std::string& path) {
    std::ifstream in(path);
    WindowFigures figures;
    if (in >> figures.lines >> figures.processDbSeconds >> figures.setResultSeconds >>
        figures.limit) {
        return figures;
    }
    return std::nullopt;
}

// Tabular without the colour flag, so the console table carries no colour codes.
SummaryReporter::SummaryReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

// A later run under the same key overwrites the earlier one, so a median that arrives after its
// repetitions is the figure that stays.
void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run leaves no entry, so the summary shows it as not run instead of judging a
        // meaningless time.
        if (run.error_occurred || run.iterations == 0) {
            continue;
        }
        // The median of the repetitions; a single run stands for itself.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Drops the other aggregates, such as mean and standard deviation, which share the key and
        // would replace the median.
        if (run.run_type != Run::RT_Iteration && !median) {
            continue;
        }
        repetitions_ = std::max<long>(repetitions_, run.repetitions);
        // The key is built from the function name and arguments alone, because the full run name
        // also carries suffixes such as "/real_time". The lookups in find depend on this form, for
        // example "transform/10000" or "export/vardimo-cli/0/1/1".
        Figures& f = figures_[run.run_name.function_name + "/" + run.run_name.args];
        // The adjusted time is per iteration in the benchmark's own unit; dividing by the
        // multiplier gives seconds: 250 ms / 1000 = 0.25.
        f.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [name, counter] : run.counters) {
            f.counters[name] = counter.value;
        }
    }
}

const SummaryReporter::Figures* SummaryReporter::find(const std::string& name, long lines) const {
    const auto found = figures_.find(name + "/" + std::to_string(lines));
    return found == figures_.end() ? nullptr : &found->second;
}

// The arguments are joined by slashes as registered by onEveryExport: "0/1/1" is the first export
// case, with CRLF, with --all.
const SummaryReporter::Figures* SummaryReporter::find(const std::string& name,
                                                      const std::string& arguments) const {
    const auto found = figures_.find(name + "/" + arguments);
    return found == figures_.end() ? nullptr : &found->second;
}

// Prints one table row for each shape, line end and option, 3 x 2 x 2 = 12, and collects the
// targets on the way for a second table below. The two export shapes give three targets per row
// and the generated source one, 28 together.
void SummaryReporter::printExports(std::FILE* out) const {
    const std::string cli = "export/vardimo-cli";
    const std::string floor = "export/vardimo-floor";
    const std::string read = "export/bytes-read";
    // A benchmark that did not run and a counter it did not set both come out as nothing.
    const auto counterOf = [](const Figures* figure,
                              const std::string& name) -> std::optional<double> {
        if (figure == nullptr) {
            return std::nullopt;
        }
        const auto found = figure->counters.find(name);
        return found == figure->counters.end() ? std::nullopt : std::optional(found->second);
    };
    std::fprintf(out, "\n  Exports, every member assigned: PROGRAM [--all] FILE > /dev/null, wall "
                      "time;\n  peak resident memory from GNU time, its limit from the largest "
                      "declaration part;\n  read: bytes the block reader went over per byte of "
                      "the text\n");
    std::fprintf(out, "  %-22s %-4s %-7s %9s %10s %9s %9s %7s %10s %10s %6s\n", "source", "eol",
                 "options", "input", "decl part", "floor", "cli", "ratio", "cli peak", "peak limit",
                 "read");
    struct Row {
        std::string what;
        std::optional<double> figure;
        double limit;
        Unit unit;
    };
    std::vector<Row> targets;
    for (long shape = 0; shape < static_cast<long>(kExportCases.size()); ++shape) {
        for (int crlf = 0; crlf <= 1; ++crlf) {
            for (int all = 0; all <= 1; ++all) {
                const std::string args = std::to_string(shape) + "/" + std::to_string(crlf);
                const Figures* program = find(cli, args + "/" + std::to_string(all));
                // The floor is looked up with 0 as its last argument even for the --all row, so
                // both options are measured against the same base.
                const Figures* base = find(floor, args + "/0");
                const Figures* reading = find(read, args + "/" + std::to_string(all));
                std::optional<double> ratio;
                if (program != nullptr && base != nullptr && base->seconds > 0) {
                    ratio = program->seconds / base->seconds;
                }
                const std::optional<double> declarations = counterOf(program, "declarations");
                std::optional<double> peakLimit;
                if (declarations && *declarations > 0) {
                    // In bytes, as the counters are: a declaration part of 2 MiB allows 4 x 2 + 8
                    // = 16 MiB.
                    peakLimit = kPeakPerDeclarationByte * *declarations + kPeakConstantMiB * kMiB;
                }
                const std::optional<double> peak = counterOf(program, "peak_rss");
                const std::optional<double> timesRead = counterOf(reading, "times_read");
                // The label appears on the default row only, leaving the --all row below it blank.
                // It is copied into a std::string because %s needs a terminated text, which a
                // string_view does not promise.
                std::fprintf(out, "  %-22s %-4s %-7s",
                             all == 0 ? std::string(kExportCases[shape].label).c_str() : "",
                             crlf ? "CRLF" : "LF", all ? "--all" : "default");
                printMiB(out, 9, counterOf(program, "input"));
                printMiB(out, 10, declarations);
                printMilliseconds(out, 9, base ? std::optional(base->seconds) : std::nullopt);
                printMilliseconds(out, 9, program ? std::optional(program->seconds) : std::nullopt);
                printRatio(out, ratio);
                printMiB(out, 10, peak);
                // The generated source has no peak target in this section, so its limit is shown
                // as a dash.
                printMiB(out, 10, shape == kGeneratedCase ? std::nullopt : peakLimit);
                if (timesRead) {
                    std::fprintf(out, " %5.2fx\n", *timesRead);
                } else {
                    std::fprintf(out, " %6s\n", "-");
                }

                const std::string label = std::string(kExportCases[shape].label) + ", " +
                                          (crlf ? "CRLF" : "LF") + (all ? ", --all" : "");
                // Ratio and peak are judged here for the export shapes only; printSummary holds a
                // generated source of 10^6 lines to its own limits.
                if (shape != kGeneratedCase) {
                    targets.push_back({label + ": cli vs floor", ratio,
                                       all ? kMaxExportAllRatio : kMaxExportRatio[shape],
                                       Unit::Ratio});
                    std::optional<double> peakMiB;
                    if (peak) {
                        peakMiB = *peak / kMiB;
                    }
                    targets.push_back({"    peak, at most 4x its declaration part + 8 MiB", peakMiB,
                                       peakLimit ? *peakLimit / kMiB : 0.0, Unit::MiB});
                }
                targets.push_back(
                    {"    bytes read per byte of the text", timesRead, kMaxTimesRead, Unit::Ratio});
                // This row has no "cli vs floor" row above it to name the source, so it takes the
                // label itself.
                if (shape == kGeneratedCase) {
                    targets.back().what = label + ": bytes read per byte";
                }
            }
        }
    }
    std::fprintf(out, "\n  %-58s %10s %10s  %s\n", "export target", "figure", "limit", "result");
    for (const Row& row : targets) {
        printTarget(out, row.what, row.figure, row.limit, row.unit);
    }
}

// Above 1 means slower than the baseline: 0.3 s against 0.2 s gives 1.5. A baseline time of zero
// gives nothing, which avoids the division.
std::optional<double> SummaryReporter::ratio(const std::string& name, const std::string& baseline,
                                             long lines) const {
    const Figures* figure = find(name, lines);
    const Figures* base = find(baseline, lines);
    if (figure == nullptr || base == nullptr || base->seconds <= 0) {
        return std::nullopt;
    }
    return figure->seconds / base->seconds;
}

std::optional<double> SummaryReporter::counter(const std::string& name, long lines,
                                               const std::string& counterName) const {
    const Figures* figure = find(name, lines);
    if (figure == nullptr) {
        return std::nullopt;
    }
    const auto found = figure->counters.find(counterName);
    return found == figure->counters.end() ? std::nullopt : std::optional(found->second);
}

// Prints the in-process table, the process table, the export section and last the main targets. It
// only reads stored figures, so it must be called after the benchmarks have run.
void SummaryReporter::printSummary(std::FILE* out,
                                   const std::optional<WindowFigures>& window) const {
    const auto seconds = [&](const std::string& name, long lines) -> std::optional<double> {
        const Figures* figure = find(name, lines);
        return figure != nullptr ? std::optional(figure->seconds) : std::nullopt;
    };

    if (repetitions_ > 1) {
        std::fprintf(out, "\nVardimo figures against the targets (real time, median of %ld runs)\n",
                     repetitions_);
    } else {
        std::fprintf(out, "\nVardimo figures against the targets (real time, one run)\n");
    }
    std::fprintf(out, "\n  In process: datablock::processText with default options and with\n"
                      "  carryArraysAndStructures, against splitting the text at '\\n' and "
                      "joining it again\n");
    std::fprintf(out, "  %-8s %12s %12s %7s %12s %7s\n", "lines", "split+join", "default", "ratio",
                 "carry all", "ratio");
    for (const long lines : kSizes) {
        std::fprintf(out, "  %-8s", sizeLabel(lines).c_str());
        printMilliseconds(out, 12, seconds("split_join", lines));
        printMilliseconds(out, 12, seconds("transform", lines));
        printRatio(out, ratio("transform", "split_join", lines));
        printMilliseconds(out, 12, seconds("transform_all", lines));
        printRatio(out, ratio("transform_all", "split_join", lines));
        std::fprintf(out, "\n");
    }

    const std::string cli = "process/vardimo-cli";
    const std::string floor = "process/vardimo-floor";
    std::fprintf(out, "\n  As a process: PROGRAM FILE > /dev/null, wall time; peak resident "
                      "memory from GNU time\n");
    std::fprintf(out, "  %-8s %10s %13s %14s %12s %7s %12s %12s\n", "lines", "input",
                 "largest block", "vardimo-floor", "vardimo-cli", "ratio", "cli peak",
                 "floor peak");
    for (const long lines : kSizes) {
        std::fprintf(out, "  %-8s", sizeLabel(lines).c_str());
        printMiB(out, 10, counter(cli, lines, "input"));
        printMiB(out, 13, counter(cli, lines, "largest_block"));
        printMilliseconds(out, 14, seconds(floor, lines));
        printMilliseconds(out, 12, seconds(cli, lines));
        printRatio(out, ratio(cli, floor, lines));
        printMiB(out, 12, counter(cli, lines, "peak_rss"));
        printMiB(out, 12, counter(floor, lines, "peak_rss"));
        std::fprintf(out, "\n");
    }

    printExports(out);

    std::fprintf(out, "\n  %-58s %10s %10s  %s\n", "target", "figure", "limit", "result");
    const std::string at = ", " + sizeLabel(kTargetLines) + " lines";
    printTarget(out, "(1) transformation vs split and join" + at,
                ratio("transform", "split_join", kTargetLines), kMaxTransformRatio, Unit::Ratio);
    printTarget(out, "    the same with carryArraysAndStructures",
                ratio("transform_all", "split_join", kTargetLines), kMaxTransformRatio,
                Unit::Ratio);
    printTarget(out, "(2) vardimo-cli vs vardimo-floor" + at, ratio(cli, floor, kTargetLines),
                kMaxProcessRatio, Unit::Ratio);
    // Converted only when present, so a missing peak still reaches printTarget as nothing.
    std::optional<double> peak = counter(cli, kTargetLines, "peak_rss");
    if (peak) {
        *peak /= kMiB;
    }
    printTarget(out, "(3) vardimo-cli peak memory" + at, peak, kMaxPeakMiB, Unit::MiB);
    const std::optional<double> peakFrom = counter(cli, kFlatFrom, "peak_rss");
    const std::optional<double> peakTo = counter(cli, kFlatTo, "peak_rss");
    std::optional<double> growth;
    // Needs both peaks and a positive one to divide by. A run limited to some sizes leaves the row
    // at "not run".
    if (peakFrom && peakTo && *peakFrom > 0) {
        growth = *peakTo / *peakFrom;
    }
    printTarget(out,
                "    flat: its peak at " + sizeLabel(kFlatTo) + " lines vs at " +
                    sizeLabel(kFlatFrom) + " lines",
                growth, kMaxPeakGrowth, Unit::Ratio);
    const std::string windowTarget = "(4) window: \"process DB\" vs setting the result text alone";
    // The limit comes with the window figures, so without them there is none to format and the row
    // is written by hand instead of through printTarget.
    if (window && window->setResultSeconds > 0) {
        printTarget(out, windowTarget, window->processDbSeconds / window->setResultSeconds,
                    window->limit, Unit::Ratio);
        std::fprintf(out, "      (%s lines: %.0f ms against %.0f ms)\n",
                     sizeLabel(window->lines).c_str(), window->processDbSeconds * 1e3,
                     window->setResultSeconds * 1e3);
    } else {
        std::fprintf(out, "  %-58s %10s %10s  %s\n", windowTarget.c_str(), "-", "-", "not run");
        std::fprintf(out,
                     "      (`make bench` runs the window benchmark and passes its figures)\n");
    }
}

} // namespace bench
