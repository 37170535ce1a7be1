#include "sample_sources.h"

#include <map>

namespace bench {

const sourcegen::Source& sampleSource(std::size_t lines) {
    // Generating a million lines takes a moment; every benchmark of a size shares one text.
    static std::map<std::size_t, sourcegen::Source> sources;
    auto found = sources.find(lines);
    if (found == sources.end()) {
        found = sources.emplace(lines, sourcegen::generate({.lines = lines})).first;
    }
    return found->second;
}

void onEverySize(benchmark::internal::Benchmark* benchmark) {
    for (const long lines : kSizes) {
        benchmark->Arg(lines);
    }
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace bench
