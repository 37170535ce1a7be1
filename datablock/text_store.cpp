/*
 * Packs copies of texts one after another into the last chunk; a text that does not fit starts a
 * new one.
 */
#include "text_store.h"

#include <algorithm>

namespace datablock {

std::string_view TextStore::copy(std::string_view text) {
    if (static_cast<std::size_t>(end_ - next_) < text.size()) {
        const std::size_t chunk = std::max(text.size(), chunkSize);
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunk));
        if (chunks_.size() == 1) {
            firstChunkSize_ = chunk;
        }
        next_ = chunks_.back().get();
        end_ = next_ + chunk;
    }
    char* out = next_;
    std::copy(text.begin(), text.end(), out);
    next_ += text.size();
    return {out, text.size()};
}

void TextStore::clear() {
    if (chunks_.empty()) {
        return;
    }
    // The first chunk is larger than chunkSize when its first text was, hence the recorded size.
    chunks_.resize(1);
    next_ = chunks_.front().get();
    end_ = next_ + firstChunkSize_;
}

} // namespace datablock
