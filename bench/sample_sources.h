// The generated sources the benchmarks run on, made once per size.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// A realistic data block source of exactly `lines` lines, the same in every run.
const std::string& sampleSource(std::size_t lines);

} // namespace bench
