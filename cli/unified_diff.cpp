#include "unified_diff.h"

namespace cli {

namespace {

// Drops the consumed front of a buffer once it is most of it, so that the buffer holds the
// unpaired bytes only and copying stays linear.
void compact(std::string& buffer, std::size_t& at) {
    if (at > 0 && at >= buffer.size() / 2) {
        buffer.erase(0, at);
        at = 0;
    }
}

} // namespace

UnifiedDiff::UnifiedDiff(std::string name, Write write, std::size_t context)
    : name_(std::move(name)), write_(std::move(write)), context_(context) {}

void UnifiedDiff::original(std::string_view bytes) {
    left_.append(bytes);
    pair();
}

void UnifiedDiff::processed(std::string_view bytes) {
    right_.append(bytes);
    pair();
}

void UnifiedDiff::pair() {
    for (;;) {
        const std::size_t leftEnd = left_.find('\n', leftAt_);
        const std::size_t rightEnd = right_.find('\n', rightAt_);
        if (leftEnd == std::string::npos || rightEnd == std::string::npos) {
            break;
        }
        take(std::string_view(left_).substr(leftAt_, leftEnd + 1 - leftAt_),
             std::string_view(right_).substr(rightAt_, rightEnd + 1 - rightAt_));
        leftAt_ = leftEnd + 1;
        rightAt_ = rightEnd + 1;
    }
    compact(left_, leftAt_);
    compact(right_, rightAt_);
}

bool UnifiedDiff::finish() {
    pair();
    const std::string_view left = std::string_view(left_).substr(leftAt_);
    const std::string_view right = std::string_view(right_).substr(rightAt_);
    if (left.find('\n') != std::string_view::npos || right.find('\n') != std::string_view::npos) {
        ok_ = false; // the two do not have the same lines
    }
    if (!left.empty() || !right.empty()) {
        take(left, right); // the last line, without a line break
    }
    if (!hunk_.empty()) {
        closeHunk(trailing_ > context_ ? hunk_.size() - (trailing_ - context_) : hunk_.size());
    }
    return ok_;
}

void UnifiedDiff::take(std::string_view before, std::string_view after) {
    const bool same = before == after;
    if (same && hunk_.empty()) {
        before_.emplace_back(before);
        if (before_.size() > context_) {
            before_.pop_front();
        }
    } else if (same) {
        hunk_.push_back({std::string(before), false, {}});
        // Changes further apart than twice the context go into hunks of their own.
        if (++trailing_ > 2 * context_) {
            closeHunk(hunk_.size() - trailing_ + context_);
        }
    } else {
        if (hunk_.empty()) {
            hunkStart_ = lineNumber_ - before_.size();
            for (std::string& line : before_) {
                hunk_.push_back({std::move(line), false, {}});
            }
            before_.clear();
        }
        hunk_.push_back({std::string(before), true, std::string(after)});
        trailing_ = 0;
    }
    ++lineNumber_;
}

void UnifiedDiff::closeHunk(std::size_t keep) {
    if (hunkStart_ == 0) {
        return;
    }
    if (!headerWritten_) {
        const bool absolute = !name_.empty() && (name_[0] == '/' || name_[0] == '\\' ||
                                                 (name_.size() > 1 && name_[1] == ':'));
        emit("--- " + (absolute ? name_ : "a/" + name_) + "\n");
        emit("+++ " + (absolute ? name_ : "b/" + name_) + "\n");
        headerWritten_ = true;
    }
    // The lines pair one for one: the hunk has as many lines before as after.
    const std::string count = std::to_string(keep);
    emit("@@ -" + std::to_string(hunkStart_) + "," + count + " +" + std::to_string(hunkStart_) +
         "," + count + " @@\n");
    for (std::size_t i = 0; i < keep;) {
        if (!hunk_[i].changed) {
            emitLine(' ', hunk_[i].text);
            ++i;
            continue;
        }
        // A run of changed lines: first what goes, then what comes.
        std::size_t end = i;
        while (end < keep && hunk_[end].changed) {
            ++end;
        }
        for (std::size_t k = i; k < end; ++k) {
            emitLine('-', hunk_[k].text);
        }
        for (std::size_t k = i; k < end; ++k) {
            emitLine('+', hunk_[k].after);
        }
        i = end;
    }
    // What follows the kept part is the context before the next hunk.
    before_.clear();
    for (std::size_t i = keep; i < hunk_.size(); ++i) {
        before_.push_back(std::move(hunk_[i].text));
    }
    while (before_.size() > context_) {
        before_.pop_front();
    }
    hunk_.clear();
    trailing_ = 0;
}

void UnifiedDiff::emitLine(char mark, std::string_view text) {
    std::string line(1, mark);
    line.append(text);
    if (text.empty() || text.back() != '\n') {
        line += "\n\\ No newline at end of file\n";
    }
    emit(line);
}

void UnifiedDiff::emit(std::string_view text) {
    if (ok_ && !write_(text)) {
        ok_ = false;
    }
}

} // namespace cli
