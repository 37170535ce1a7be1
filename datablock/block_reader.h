// Finds the data blocks of a text and works out which declarations take which values.
#pragma once

#include "datablock.h"
#include "lexer.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace datablock {

class TextStore;

// A line that the reader rewrote.
struct Rewrite {
    std::size_t line = 0;  // 0-based
    std::size_t begin = 0; // offset of the line's first byte in the text
    std::size_t end = 0;   // one past the part of the line that `text` replaces
    std::string_view text; // the new start of the line; from `end` on, the line stays as it was
};

// Hears of each data block once it has been read: first of each line it rewrote, in line
// order, then of the block.
class BlockListener {
  public:
    // `line.text` is valid during the call only.
    virtual void lineRewritten(const Rewrite& line) = 0;
    // The targets of `block.kept` live in the store that the reader was given; `block` may be
    // moved from.
    virtual void blockRead(BlockReport& block) = 0;

  protected:
    ~BlockListener() = default;
};

// Where reading a piece of a text stopped.
struct ReadStop {
    bool inBlock = false; // reading stopped at the start of a block that the piece cuts off
    // Otherwise: where to go on once more of the text is there. Everything before it has been
    // read, and every block before it handed on; nothing after it.
    LexerStart resume;
};

// Reads every DATA_BLOCK ... END_DATA_BLOCK of `text`, in one pass and in time linear in the
// text, and tells `listener` what each block does. Everything outside data blocks is only
// read past.
//
// A text that arrives in pieces is read piece by piece: with `moreToCome`, `text` ends at a
// line break and more follows, and reading stops before a block that the piece cuts off,
// so that a longer piece can be read on from `ReadStop::resume`. The results are those of
// reading the whole text at once.
ReadStop readBlocks(std::string_view text, const Options& options, TextStore& store,
                    BlockListener& listener, const LexerStart& start = {}, bool moreToCome = false);

// readBlocks() for a text read piece by piece: the memory of one reading (declarations,
// statements, the index) serves the next.
class BlockReader {
  public:
    BlockReader(const Options& options, TextStore& store, BlockListener& listener);
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    ReadStop read(std::string_view text, const LexerStart& start = {}, bool moreToCome = false);

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace datablock
