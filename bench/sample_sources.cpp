#include "sample_sources.h"

#include "source_generator.h"

#include <map>

namespace bench {

const std::string& sampleSource(std::size_t lines) {
    // Generating a million lines takes a moment; every benchmark of a size shares one text.
    static std::map<std::size_t, std::string> sources;
    auto found = sources.find(lines);
    if (found == sources.end()) {
        found = sources.emplace(lines, sourcegen::generate({.lines = lines}).text).first;
    }
    return found->second;
}

} // namespace bench
