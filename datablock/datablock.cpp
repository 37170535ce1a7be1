#include "datablock.h"

#include "ascii.h"
#include "block_reader.h"
#include "reader_support.h"
#include "text_store.h"

#include <vector>

namespace datablock {

namespace {

// Gathers the report of a whole text and, when asked to, the processed text itself.
class ReportBuilder final : public BlockListener {
  public:
    // `keepRewritten`: list the rewritten lines in the report, which only a caller that
    // reads the report needs; with `texts` too, their texts, else only until the processed
    // text is put together from them.
    ReportBuilder(Report& report, std::string_view text, std::string* processed, bool keepRewritten,
                  bool texts)
        : report_(report), text_(text), processed_(processed), keepRewritten_(keepRewritten),
          lineStore_(texts || processed == nullptr ? *report.storage : ownLines_) {}

    void lineRewritten(const Rewrite& line) override {
        if (keepRewritten_) {
            const std::size_t lineEnd = lineEndOf(text_, line.end);
            whole_.assign(line.text);
            whole_.append(text_.substr(line.end, lineEnd - line.end));
            report_.rewritten.push_back({line.line, lineStore_.copy(whole_)});
            if (processed_ != nullptr) {
                replaced_.push_back({line.begin, lineEnd});
            }
        } else if (processed_ != nullptr) {
            processed_->append(text_.substr(written_, line.begin - written_));
            processed_->append(line.text);
            written_ = line.end;
        }
    }

    void blockRead(BlockReport& block) override { report_.blocks.push_back(std::move(block)); }

    // Appends what follows the last rewritten line. With the rewritten lines kept, the text is
    // put together only now, from them, in a string of its exact size: values make a text
    // longer by an amount no one knows before it is read, and a string that outgrows its
    // room takes twice as much, beside the old one while it is copied.
    void finish() {
        if (processed_ == nullptr) {
            return;
        }
        if (keepRewritten_) {
            std::size_t size = text_.size();
            for (std::size_t i = 0; i < replaced_.size(); ++i) {
                size += report_.rewritten[i].text.size();
                size -= replaced_[i].end - replaced_[i].begin;
            }
            processed_->reserve(size);
            for (std::size_t i = 0; i < replaced_.size(); ++i) {
                processed_->append(text_.substr(written_, replaced_[i].begin - written_));
                processed_->append(report_.rewritten[i].text);
                written_ = replaced_[i].end;
            }
            if (&lineStore_ == &ownLines_) {
                for (RewrittenLine& line : report_.rewritten) {
                    line.text = {}; // the store they lived in goes with the builder
                }
            }
        }
        processed_->append(text_.substr(written_));
    }

  private:
    Report& report_;
    std::string_view text_;
    std::string* processed_;
    bool keepRewritten_;
    std::size_t written_ = 0;
    std::string whole_; // a rewritten line with the rest that it keeps
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::vector<Span> replaced_; // the whole line of each rewritten line, in line order
    TextStore ownLines_;         // the rewritten lines while the text is put together
    TextStore& lineStore_;       // where they are kept
};

Report read(std::string_view text, const Options& options, std::string* processed,
            bool keepRewritten) {
    Report report;
    report.storage = std::make_shared<TextStore>();
    report.emptyText = ascii::onlyBlanksAndLineBreaks(text);
    report.valuesCompared = options.compareValues;
    ReportBuilder builder(report, text, processed, keepRewritten, options.rewrittenTexts);
    if (!report.emptyText) {
        readBlocks(text, options, *report.storage, builder);
    }
    builder.finish();
    return report;
}

std::string joined(std::span<const std::string_view> lines) {
    std::size_t size = lines.empty() ? 0 : lines.size() - 1;
    for (std::string_view line : lines) {
        size += line.size();
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text.push_back('\n');
        }
        text.append(lines[i]);
    }
    return text;
}

} // namespace

std::vector<std::string_view> splitLines(std::string_view text) {
    // Count first, so that a large text is not copied while the list grows; find() runs on
    // memchr, which is many times faster than counting byte by byte.
    std::size_t count = 1;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', end + 1)) {
        ++count;
    }
    std::vector<std::string_view> lines;
    lines.reserve(count);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

Report analyse(std::span<const std::string_view> lines, const Options& options) {
    return read(joined(lines), options, nullptr, true);
}

std::vector<std::string> process(std::span<const std::string_view> lines, Report* report,
                                 const Options& options) {
    Report analysed = analyse(lines, options);
    std::vector<std::string> processed(lines.begin(), lines.end());
    for (const RewrittenLine& rewritten : analysed.rewritten) {
        processed[rewritten.index] = rewritten.text;
    }
    if (report) {
        *report = std::move(analysed);
    }
    return processed;
}

std::string processText(std::string_view text, Report* report, const Options& options) {
    std::string processed;
    if (report == nullptr) {
        processed.reserve(text.size() + text.size() / 16); // made as it is read
    }
    Options reading = options;
    reading.listKept = options.listKept && report != nullptr; // no one would read the list
    Report analysed = read(text, reading, &processed, report != nullptr);
    if (report) {
        *report = std::move(analysed);
    }
    return processed;
}

} // namespace datablock
