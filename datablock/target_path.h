// The path a target of the assignment section names: `Axis.Drive.On`, `Grid[1, 2]`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

// Read once per statement, so it keeps its memory from one to the next.
class TargetPath {
  public:
    void clear() {
        count_ = 0;
        indices.clear();
        indicesReadable = true;
    }

    void add(std::string_view name) {
        if (count_ == segments_.size()) {
            grow();
        }
        segments_[count_++] = PathSegment{name};
    }

    std::span<const PathSegment> segments() const { return {segments_.data(), count_}; }
    PathSegment& last() { return segments_[count_ - 1]; }
    const PathSegment& first() const { return segments_[0]; }

    std::vector<std::int64_t> indices;
    bool indicesReadable = true; // every index is an integer literal that fits

  private:
    void grow() { segments_.resize(segments_.size() * 2 + 4); }

    std::vector<PathSegment> segments_;
    std::size_t count_ = 0;
};

} // namespace datablock
