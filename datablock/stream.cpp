#include "stream.h"

#include "ascii.h"
#include "block_reader.h"
#include "keywords.h"
#include "large_memory.h"
#include "text_store.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace datablock {

namespace {

// Whether a line, from its start to its line break, can end a data block: END_DATA_BLOCK,
// or the start of another block, first on the line as exports write them. A block is read
// only once such a line has come in; a line that only looks like one (in a comment) costs
// one reading more, and an end written elsewhere on its line is found by reading on as the
// text doubles.
enum class LineRole { None, StartsDataBlock, EndsDataBlock };

LineRole roleOf(std::string_view line) {
    const std::size_t i = ascii::skipBlanks(line, byteOrderMarkAt(line, 0));
    // DATA_BLOCK, END_DATA_BLOCK, FUNCTION..., ORGANIZATION_BLOCK: most lines start otherwise.
    const char first = i < line.size() ? ascii::foldCase(line[i]) : '\0';
    if (first != 'd' && first != 'e' && first != 'f' && first != 'o') {
        return LineRole::None;
    }
    const std::size_t end = ascii::skipName(line, i);
    switch (keywordOf(line.substr(i, end - i))) {
    case Keyword::DataBlock:
        return LineRole::StartsDataBlock;
    case Keyword::EndDataBlock:
    case Keyword::OtherBlock:
        return LineRole::EndsDataBlock;
    default:
        return LineRole::None;
    }
}

// Whether a line of more than eight bytes from `line` on surely has no role: within its
// first eight bytes, after spaces and tabs, a byte that starts no keyword of a role and is no
// other blank and no byte order mark. Most lines are told so in one step, without a loop
// over their indentation.
bool surelyNoRole(const char* line) {
    const std::uint64_t word = ascii::loadWord(line, 8);
    const std::uint64_t notSpaceOrTab =
        ~(ascii::bytesEqualTo(word, ' ') | ascii::bytesEqualTo(word, '\t')) & 0x8080808080808080ull;
    if (notSpaceOrTab == 0) {
        return false;
    }
    const auto c = static_cast<unsigned char>(line[std::countr_zero(notSpaceOrTab) / 8]);
    const unsigned char letter = c | 0x20;
    return letter != 'd' && letter != 'e' && letter != 'f' && letter != 'o' &&
           !ascii::isBlank(static_cast<char>(c)) && c != 0xEF;
}

} // namespace

// The text being read: bytes that are read into it in place, and grow it without first
// being set to zero.
class TextBuffer {
  public:
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }

    void reserve(std::size_t bytes) {
        if (bytes <= capacity_) {
            return;
        }
        auto fresh = std::make_unique_for_overwrite<char[]>(bytes);
        adviseLargeMemory(fresh.get(), bytes);
        if (size_ > 0) {
            std::memcpy(fresh.get(), data_.get(), size_);
        }
        data_ = std::move(fresh);
        capacity_ = bytes;
    }

    void append(std::string_view bytes) {
        if (capacity_ - size_ < bytes.size()) {
            reserve(std::max(size_ + bytes.size(), 2 * capacity_));
        }
        if (!bytes.empty()) {
            std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
        }
        size_ += bytes.size();
    }

    // Room after the text: `bytes` long at most, what is left of the memory set aside, and
    // more memory only once none is left.
    std::span<char> room(std::size_t bytes) {
        if (capacity_ == size_) {
            reserve(std::max(size_ + std::max<std::size_t>(bytes, 1), 2 * capacity_));
        }
        return {data_.get() + size_, std::min(bytes, capacity_ - size_)};
    }

    // The first `bytes` of the room given last now belong to the text.
    void commit(std::size_t bytes) { size_ += bytes; }

    void dropFront(std::size_t bytes) {
        if (bytes < size_) {
            std::memmove(data_.get(), data_.get() + bytes, size_ - bytes);
        }
        size_ -= std::min(bytes, size_);
    }

    void clear() { size_ = 0; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class StreamProcessor::Impl final : public BlockListener {
  public:
    Impl(const Options& options, Write write, BlockDone blockDone, std::size_t readAhead)
        : write_(std::move(write)), blockDone_(std::move(blockDone)),
          readAhead_(std::max<std::size_t>(readAhead, 1)), nextRead_(readAhead_),
          reader_(options, store_, *this) {
        output_.reserve(outputSize);
    }

    void feed(std::string_view bytes) {
        const std::size_t oldSize = buffer_.size();
        buffer_.append(bytes);
        took(oldSize);
    }

    std::span<char> room(std::size_t bytes) { return buffer_.room(bytes); }

    void feedWritten(std::size_t bytes) {
        const std::size_t oldSize = buffer_.size();
        buffer_.commit(bytes);
        took(oldSize);
    }

    void expect(std::size_t bytes) {
        // One byte more, so that the read that finds the end finds room too.
        buffer_.reserve(bytes + 1);
    }

    bool finish() {
        read(buffer_.size(), true);
        flush();
        return writeOk_;
    }

    void lineRewritten(const Rewrite& line) override {
        changed_ =
            changed_ || line.text != buffer_.view().substr(line.begin, line.end - line.begin);
        writeUpTo(line.begin);
        writeBytes(line.text);
        written_ = line.end;
    }

    void blockRead(BlockReport& block) override {
        ++blocks_;
        blockDone_(block);
        store_.clear();
    }

    bool emptyText() const { return emptyText_; }
    std::size_t blocks() const { return blocks_; }
    bool changed() const { return changed_; }
    std::size_t bytesRead() const { return bytesRead_; }

  private:
    static constexpr std::size_t none = std::string::npos;
    // Rewritten lines and the text between them go out in pieces of this size.
    static constexpr std::size_t outputSize = std::size_t{256} << 10;
    // How much text, in read-aheads, may come after the start of a block that was never read
    // before it is read all the same: 64 MiB with the default.
    static constexpr std::size_t untriedReadAheads = 64;

    // The buffer holds new bytes from `oldSize` on.
    void took(std::size_t oldSize) {
        const std::string_view text = buffer_.view();
        emptyText_ = emptyText_ && ascii::onlyBlanksAndLineBreaks(text.substr(oldSize));
        // Only whole lines are read before the end: note the roles of those that came in.
        const char* const base = text.data();
        const void* lineBreak = std::memchr(base + std::max(oldSize, linesEnd_), '\n',
                                            text.size() - std::max(oldSize, linesEnd_));
        while (lineBreak != nullptr) {
            const std::size_t next = static_cast<const char*>(lineBreak) - base + 1;
            noteLine(linesEnd_, next);
            linesEnd_ = next;
            lineBreak = std::memchr(base + next, '\n', text.size() - next);
        }
        const std::size_t limit = readLimit();
        if (limit >= nextRead_) {
            read(limit, false);
        }
    }

    void noteLine(std::size_t begin, std::size_t end) {
        if (end - begin > 8 && surelyNoRole(buffer_.data() + begin)) {
            return;
        }
        switch (roleOf(buffer_.view().substr(begin, end - begin))) {
        case LineRole::StartsDataBlock:
            lastStart_ = begin;
            break;
        case LineRole::EndsDataBlock:
            lastEnd_ = begin;
            break;
        case LineRole::None:
            break;
        }
    }

    // How far reading can go now: to the end of the last whole line, unless a data block
    // starts after the last line that can end one. That block is not read before its end
    // can have come in, unless it was never read and a great deal has come after its start:
    // the line may only look like a start, in a comment, and the text after it is not held
    // to the end.
    std::size_t readLimit() const {
        if (lastStart_ != none && (lastEnd_ == none || lastStart_ > lastEnd_) &&
            (lastStart_ == triedStart_ ||
             linesEnd_ - lastStart_ < untriedReadAheads * readAhead_)) {
            return lastStart_;
        }
        return linesEnd_;
    }

    // Reads on from where the last read stopped, to `end`: the end of the text when `last`.
    void read(std::size_t end, bool last) {
        if (end <= resume_.offset && !last) {
            return; // nothing new to read
        }
        const std::string_view text(buffer_.data(), end);
        bytesRead_ += end - std::min(end, resume_.offset);
        const ReadStop stop = reader_.read(text, resume_, !last);
        if (last) {
            writeUpTo(buffer_.size());
            buffer_.clear();
            return;
        }
        // A piece that more text follows is never read to its end: what is at its end may
        // still change.
        // Everything before the point where reading goes on is final: write it, drop it.
        const std::size_t keep = stop.resume.offset;
        writeUpTo(keep);
        buffer_.dropFront(keep);
        written_ -= keep;
        linesEnd_ -= keep;
        resume_ = stop.resume;
        resume_.offset = 0;
        forget(keep, stop.inBlock);
        // A block that is read again from its start, because a line that looked as if it
        // could end it did not, is read again only once twice as much has come: reading it
        // then costs a few times its size at most.
        nextRead_ = keep == 0 ? std::max(readAhead_, 2 * end) : readAhead_;
    }

    // The first `dropped` bytes have gone; `inBlock`: a block cut off starts at the buffer's
    // start, and no line read so far ends it.
    void forget(std::size_t dropped, bool inBlock) {
        if (inBlock) {
            lastStart_ = lastStart_ != none && lastStart_ >= dropped ? lastStart_ - dropped : 0;
            lastEnd_ = none;
            triedStart_ = 0;
            return;
        }
        triedStart_ = none;
        lastStart_ = lastStart_ != none && lastStart_ >= dropped ? lastStart_ - dropped : none;
        lastEnd_ = lastEnd_ != none && lastEnd_ >= dropped ? lastEnd_ - dropped : none;
    }

    void writeUpTo(std::size_t offset) {
        if (offset > written_) {
            writeBytes(buffer_.view().substr(written_, offset - written_));
            written_ = offset;
        }
    }

    void writeBytes(std::string_view bytes) {
        if (output_.size() + bytes.size() > outputSize) {
            flush();
            if (bytes.size() >= outputSize) {
                pass(bytes);
                return;
            }
        }
        output_.append(bytes);
    }

    void flush() {
        pass(output_);
        output_.clear();
    }

    void pass(std::string_view bytes) {
        if (writeOk_ && !bytes.empty()) {
            writeOk_ = write_(bytes);
        }
    }

    Write write_;
    BlockDone blockDone_;
    std::size_t readAhead_;
    std::size_t nextRead_;
    TextBuffer buffer_;             // the text from the first byte not yet final
    std::size_t linesEnd_ = 0;      // in buffer_: one past the last line break
    std::size_t written_ = 0;       // in buffer_: how much of it has been written
    std::size_t lastStart_ = none;  // in buffer_: the last line that starts a data block
    std::size_t lastEnd_ = none;    // ... and the last one that can end one
    std::size_t triedStart_ = none; // in buffer_: the start of a block read and cut off
    LexerStart resume_;             // in buffer_: where reading goes on
    TextStore store_;
    BlockReader reader_;
    std::string output_; // what goes out with the next write
    bool writeOk_ = true;
    bool emptyText_ = true;
    bool changed_ = false;
    std::size_t blocks_ = 0;
    std::size_t bytesRead_ = 0;
};

StreamProcessor::StreamProcessor(const Options& options, Write write, BlockDone blockDone,
                                 std::size_t readAhead)
    : impl_(std::make_unique<Impl>(options, std::move(write), std::move(blockDone), readAhead)) {}

StreamProcessor::~StreamProcessor() = default;

void StreamProcessor::feed(std::string_view bytes) {
    impl_->feed(bytes);
}

std::span<char> StreamProcessor::room(std::size_t bytes) {
    return impl_->room(bytes);
}

void StreamProcessor::feedWritten(std::size_t bytes) {
    impl_->feedWritten(bytes);
}

void StreamProcessor::expect(std::size_t bytes) {
    impl_->expect(bytes);
}

bool StreamProcessor::finish() {
    return impl_->finish();
}

bool StreamProcessor::emptyText() const {
    return impl_->emptyText();
}

std::size_t StreamProcessor::blocks() const {
    return impl_->blocks();
}

bool StreamProcessor::changed() const {
    return impl_->changed();
}

std::size_t StreamProcessor::bytesRead() const {
    return impl_->bytesRead();
}

} // namespace datablock
