// The path a target of the assignment section names: `Axis.Drive.On`, `Grid[1, 2]`.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace datablock {

// A part of the path: a name, with indices when it names an array element.
struct PathSegment {
    std::string_view name;        // as names compare: a quoted name without its quotes
    std::uint32_t firstIndex = 0; // in TargetPath::indices
    std::uint32_t indexCount = 0;
    bool indexed = false;
};

struct TargetPath {
    std::vector<PathSegment> segments;
    std::vector<std::int64_t> indices;
    bool indicesReadable = true; // every index is an integer literal that fits

    void clear() {
        segments.clear();
        indices.clear();
        indicesReadable = true;
    }
};

} // namespace datablock
