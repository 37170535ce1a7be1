/*
 * Builds the benchmark texts on first use and keeps them in function-local maps, so a later call
 * with the same key gets the stored text. The two registration helpers pass Google Benchmark the
 * argument values that serve as those keys.
 */
#include "sample_sources.h"

#include <map>
#include <utility>

namespace bench {

const sourcegen::Source& sampleSource(std::size_t lines) {
    // Generating a million lines takes a moment; every benchmark of a size shares one text.
    static std::map<std::size_t, sourcegen::Source> sources;
    // Looked up before emplace because the arguments of emplace are evaluated first: without the
    // check, every call would generate the text again.
    auto found = sources.find(lines);
    if (found == sources.end()) {
        found = sources.emplace(lines, sourcegen::generate({.lines = lines})).first;
    }
    // Nodes of a std::map stay in place, so this reference remains valid when other sizes are
    // added.
    return found->second;
}

const sourcegen::Source& exportSource(long exportCase, bool crlf) {
    static std::map<std::pair<long, bool>, sourcegen::Source> sources;
    auto found = sources.find({exportCase, crlf});
    if (found == sources.end()) {
        // The index is not checked here: exportCase must lie within kExportCases, 0 to 2.
        const ExportCase& shape = kExportCases[static_cast<std::size_t>(exportCase)];
        sourcegen::Source source =
            shape.blocks == 0
                ? sourcegen::generate({.lines = kGeneratedLines, .crlf = crlf})
                : sourcegen::generateExport(
                      {.blocks = shape.blocks, .membersPerBlock = shape.members, .crlf = crlf});
        found = sources.emplace(std::pair{exportCase, crlf}, std::move(source)).first;
    }
    return found->second;
}

void onEveryExport(benchmark::internal::Benchmark* benchmark, bool withAll) {
    for (long exportCase = 0; exportCase < static_cast<long>(kExportCases.size()); ++exportCase) {
        for (long crlf = 0; crlf <= 1; ++crlf) {
            if (withAll) {
                benchmark->Args({exportCase, crlf, 0});
                benchmark->Args({exportCase, crlf, 1});
            } else {
                benchmark->Args({exportCase, crlf, 0});
            }
        }
    }
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}

void onEverySize(benchmark::internal::Benchmark* benchmark) {
    for (const long lines : kSizes) {
        benchmark->Arg(lines);
    }
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace bench
