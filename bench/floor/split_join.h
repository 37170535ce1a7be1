// The least any line filter does with a text: find the line breaks, keep the lines, join them
// again. The benchmarks hold the transformation to it in process, and vardimo-floor, built on
// it, holds the filter to it as a whole process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The text split at every '\n' and joined again with '\n': the same bytes, made anew.
inline std::string splitAndJoin(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            joined += '\n';
        }
        joined += lines[i];
    }
    return joined;
}

} // namespace bench
