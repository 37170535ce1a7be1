#include "text_store.h"

#include <algorithm>

namespace datablock {

char* TextStore::reserve(std::size_t size) {
    if (static_cast<std::size_t>(end_ - next_) < size) {
        std::size_t chunk = std::max(size, chunkSize);
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunk));
        next_ = chunks_.back().get();
        end_ = next_ + chunk;
    }
    return next_;
}

std::string_view TextStore::commit(std::size_t used) {
    std::string_view text(next_, used);
    next_ += used;
    return text;
}

std::string_view TextStore::copy(std::string_view text) {
    char* out = reserve(text.size());
    std::copy(text.begin(), text.end(), out);
    return commit(text.size());
}

} // namespace datablock
