// Processes a text that arrives in pieces, for a filter whose input may be larger than it
// should hold: what has been read goes out as soon as it is final, text outside data blocks
// at once and each block once its END_DATA_BLOCK has been read, so that only the block
// being read is held whole. The output is byte for byte that of processText().
#pragma once

#include "datablock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace datablock {

class StreamProcessor {
  public:
    // Hands on processed bytes; false when they could not be written.
    using Write = std::function<bool(std::string_view bytes)>;
    // Hears of each block once it has been read; `block`'s texts are valid during the call.
    using BlockDone = std::function<void(const BlockReport& block)>;

    // `readAhead`: how much text to gather before reading on; the default suits files, a
    // small one makes tests cut blocks often.
    StreamProcessor(const Options& options, Write write, BlockDone blockDone,
                    std::size_t readAhead = std::size_t{1} << 20);
    ~StreamProcessor();
    StreamProcessor(const StreamProcessor&) = delete;
    StreamProcessor& operator=(const StreamProcessor&) = delete;

    // Takes the next piece of the text.
    void feed(std::string_view bytes);

    // Room for the next piece of the text, at most `bytes` long and never empty when `bytes`
    // is not, to be written in place and taken with feedWritten(): a file read straight into
    // it is not copied once more. Valid until the next call.
    std::span<char> room(std::size_t bytes);
    // Takes the first `bytes` of the room given last as the next piece of the text.
    void feedWritten(std::size_t bytes);

    // The text is about `bytes` long (a file's size): the memory for the block being read is
    // set aside once, instead of growing by copies that for a moment hold it twice.
    void expect(std::size_t bytes);

    // The text has ended: processes and writes the rest. False when any write failed.
    bool finish();

    // Whether the whole text held nothing but blanks, once finished.
    bool emptyText() const;
    // How many data blocks were handed on.
    std::size_t blocks() const;
    // Whether the processed text differs from the text: a line was rewritten into another.
    bool changed() const;
    // How many bytes the block reader went over, a byte read again counted again: the size
    // of the text when every byte was read once.
    std::size_t bytesRead() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace datablock
