// What the workbench keeps of a text it only compares a pane with later: the opened file as
// it was loaded, the source a run was made from, the result it gave. A 40 MB source would
// otherwise sit in memory two or three times beside the panes' own copies.
//
// Equal texts always have equal prints. Different texts share a print only if they have the
// same length and the same two 64-bit SipHash values under a key drawn for each run of the
// program: about one chance in 2^128, and no text can be made to aim at it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace workbench {

class TextPrint {
  public:
    TextPrint(); // of the empty text
    explicit TextPrint(std::string_view text);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const TextPrint&, const TextPrint&) = default;

  private:
    std::size_t size_ = 0;
    std::uint64_t first_ = 0;
    std::uint64_t second_ = 0;
};

} // namespace workbench
