#include "stream.h"

#include "ascii.h"
#include "block_reader.h"
#include "text_store.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace datablock {

class StreamProcessor::Impl final : public BlockListener {
  public:
    Impl(const Options& options, Write write, BlockDone blockDone, std::size_t readAhead)
        : options_(options), write_(std::move(write)), blockDone_(std::move(blockDone)),
          readAhead_(std::max<std::size_t>(readAhead, 1)), nextRead_(readAhead_) {}

    void feed(std::string_view bytes) {
        emptyText_ = emptyText_ && ascii::onlyBlanksAndLineBreaks(bytes);
        const std::size_t oldSize = buffer_.size();
        buffer_.append(bytes);
        // Only whole lines are read before the end: note where the last one ends.
        for (std::size_t i = buffer_.size(); i > oldSize; --i) {
            if (buffer_[i - 1] == '\n') {
                linesEnd_ = i;
                break;
            }
        }
        if (linesEnd_ >= resume_.offset + nextRead_) {
            read(false);
        }
    }

    bool finish() {
        read(true);
        return writeOk_;
    }

    void blockRead(BlockReport& block, std::span<const Rewrite> rewrites) override {
        for (const Rewrite& rewrite : rewrites) {
            writeUpTo(rewrite.begin);
            writeBytes(rewrite.text);
            written_ = rewrite.end;
        }
        ++blocks_;
        blockDone_(block);
        store_.clear();
    }

    bool emptyText() const { return emptyText_; }
    std::size_t blocks() const { return blocks_; }
    std::size_t bytesRead() const { return bytesRead_; }

  private:
    // Reads on from where the last read stopped: to the end of the text, or to the end of
    // the last whole line.
    void read(bool last) {
        const std::size_t end = last ? buffer_.size() : linesEnd_;
        const std::string_view text(buffer_.data(), end);
        bytesRead_ += end - resume_.offset;
        const ReadStop stop = readBlocks(text, options_, store_, *this, resume_, !last);
        if (last || stop.complete) {
            writeUpTo(buffer_.size());
            buffer_.clear();
            return;
        }
        // Everything before the point where reading goes on is final: write it, drop it.
        const std::size_t keep = stop.resume.offset;
        writeUpTo(keep);
        buffer_.erase(0, keep);
        written_ -= keep;
        linesEnd_ -= keep;
        resume_ = stop.resume;
        resume_.offset = 0;
        // A block larger than what was gathered is read again from its start once twice as
        // much has come, so that reading it costs a few times its size at most.
        nextRead_ = keep == 0 ? std::max(readAhead_, 2 * end) : readAhead_;
    }

    void writeUpTo(std::size_t offset) {
        if (offset > written_) {
            writeBytes(std::string_view(buffer_).substr(written_, offset - written_));
            written_ = offset;
        }
    }

    void writeBytes(std::string_view bytes) {
        if (writeOk_ && !bytes.empty()) {
            writeOk_ = write_(bytes);
        }
    }

    Options options_;
    Write write_;
    BlockDone blockDone_;
    std::size_t readAhead_;
    std::size_t nextRead_;
    std::string buffer_;       // the text from the first byte not yet final
    std::size_t linesEnd_ = 0; // in buffer_: one past the last line break
    std::size_t written_ = 0;  // in buffer_: how much of it has been written
    LexerStart resume_;        // in buffer_: where reading goes on
    TextStore store_;
    bool writeOk_ = true;
    bool emptyText_ = true;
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

bool StreamProcessor::finish() {
    return impl_->finish();
}

bool StreamProcessor::emptyText() const {
    return impl_->emptyText();
}

std::size_t StreamProcessor::blocks() const {
    return impl_->blocks();
}

std::size_t StreamProcessor::bytesRead() const {
    return impl_->bytesRead();
}

} // namespace datablock
