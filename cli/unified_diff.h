// A unified diff of a text against its processed form, written as the two stream past: the
// processed text has the same lines as the text, each either the same or rewritten, so the
// diff pairs them line by line and needs no search for moved lines. It keeps the bytes of
// each line (CR LF, Windows-1252) and applies with `patch -p1` and `git apply`.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class UnifiedDiff {
  public:
    using Write = std::function<bool(std::string_view bytes)>;

    // `name`: the file as the headers name it, as a/NAME and b/NAME (relative names) or as
    // it is (absolute ones). `context`: the unchanged lines around each change.
    UnifiedDiff(std::string name, Write write, std::size_t context = 3);

    // The next bytes of the text, and of its processed form.
    void original(std::string_view bytes);
    void processed(std::string_view bytes);
    // Both have ended: writes the last hunk. False when a write failed or the two do not have
    // the same lines.
    bool finish();

  private:
    struct Line {
        std::string text; // with its line break, if it has one
        bool changed = false;
        std::string after; // when changed
    };

    void pair();
    void take(std::string_view before, std::string_view after);
    void closeHunk(std::size_t keep);
    void emit(std::string_view text);
    void emitLine(char mark, std::string_view text);

    std::string name_;
    Write write_;
    std::size_t context_;
    std::string left_;
    std::string right_;
    std::size_t leftAt_ = 0;
    std::size_t rightAt_ = 0;
    std::size_t lineNumber_ = 1;     // of the next pair
    std::deque<std::string> before_; // unchanged lines before the next hunk
    std::vector<Line> hunk_;
    std::size_t hunkStart_ = 0;
    std::size_t trailing_ = 0; // unchanged lines at the hunk's end
    bool headerWritten_ = false;
    bool ok_ = true;
};

} // namespace cli
