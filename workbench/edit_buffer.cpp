#include "edit_buffer.h"

#include <algorithm>
#include <utility>

namespace workbench {

namespace {

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A byte's share of the text's UTF-16 length: a line break is CR LF, a code point past the
// first plane a surrogate pair (counted at its lead byte), a continuation byte nothing.
std::size_t unitsOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
        return 2;
    }
    if ((byte & 0xC0) == 0x80) {
        return 0;
    }
    return byte >= 0xF0 ? 2 : 1;
}

struct Counts {
    std::size_t units = 0;
    std::size_t nonAscii = 0;
    std::size_t breaks = 0;
};

Counts countsOf(std::string_view text) {
    // Without a branch a byte: the compiler makes it a vector loop.
    std::size_t continuations = 0;
    std::size_t fourByteLeads = 0;
    Counts counts;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        counts.nonAscii += byte >= 0x80 ? 1 : 0;
        counts.breaks += byte == '\n' ? 1 : 0;
        continuations += (byte & 0xC0) == 0x80 ? 1 : 0;
        fourByteLeads += byte >= 0xF0 ? 1 : 0;
    }
    counts.units = text.size() - continuations + fourByteLeads + counts.breaks;
    return counts;
}

// The column after a character at `column`: a tab goes to the next stop.
std::size_t columnAfter(char c, std::size_t column) {
    if (c == '\t') {
        return (column / EditBuffer::tabColumns + 1) * EditBuffer::tabColumns;
    }
    return continuation(c) ? column : column + 1;
}

// What a word move and a double-click see: words are letters, digits, '_' and every
// non-ASCII character; the other printable characters make runs of their own, as do blanks.
enum class Class { Break, Blank, Word, Other };

Class classOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
        return Class::Break;
    }
    if (byte == ' ' || byte == '\t') {
        return Class::Blank;
    }
    if (byte >= 0x80 || byte == '_' || (byte >= '0' && byte <= '9') ||
        ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z')) {
        return Class::Word;
    }
    return Class::Other;
}

} // namespace

std::size_t EditBuffer::lineStart(std::size_t line) const {
    return starts[std::min(line, starts.size() - 1)];
}

std::size_t EditBuffer::lineEnd(std::size_t line) const {
    return line + 1 < starts.size() ? starts[line + 1] - 1 : text_.size();
}

std::string_view EditBuffer::lineText(std::size_t line) const {
    const std::size_t start = lineStart(line);
    return std::string_view(text_).substr(start,
                                          lineEnd(std::min(line, starts.size() - 1)) - start);
}

std::size_t EditBuffer::lineOf(std::size_t offset) const {
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                    starts.begin()) -
           1;
}

std::size_t EditBuffer::columnOf(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    std::size_t column = 0;
    for (std::size_t at = lineStart(lineOf(offset)); at < offset; ++at) {
        column = columnAfter(text_[at], column);
    }
    return column;
}

std::size_t EditBuffer::offsetAtColumn(std::size_t line, std::size_t column) const {
    line = std::min(line, starts.size() - 1);
    const std::size_t end = lineEnd(line);
    std::size_t shown = 0;
    for (std::size_t at = lineStart(line); at < end; at = nextCodePoint(at)) {
        const std::size_t after = columnAfter(text_[at], shown);
        if (column < after) {
            // Inside this character's cells: before it in their left half.
            return (column - shown) * 2 < after - shown ? at : nextCodePoint(at);
        }
        shown = after;
    }
    return end;
}

std::size_t EditBuffer::lineColumns(std::size_t line) const {
    std::size_t column = 0;
    for (const char c : lineText(line)) {
        column = columnAfter(c, column);
    }
    return column;
}

std::string EditBuffer::selectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

EditBuffer::Indexed::Indexed(std::string text) : text_(std::move(text)) {
    starts.assign(1, 0);
    std::size_t column = 0;
    const std::size_t size = text_.size();
    const char* bytes = text_.data();
    for (std::size_t at = 0; at < size; ++at) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == '\n') {
            units += 2;
            widest = std::max(widest, column);
            column = 0;
            starts.push_back(at + 1);
        } else if (c < 0x80) {
            units += 1;
            column = c == '\t' ? (column / tabColumns + 1) * tabColumns : column + 1;
        } else {
            ++nonAscii;
            if ((c & 0xC0) != 0x80) {
                ++column;
                units += c >= 0xF0 ? 2 : 1;
            }
        }
    }
    widest = std::max(widest, column);
}

std::string EditBuffer::takeWhole(Indexed&& indexed) {
    std::string removed = std::move(text_);
    text_ = std::move(indexed.text_);
    starts = std::move(indexed.starts);
    units = indexed.units;
    nonAscii = indexed.nonAscii;
    widest = indexed.widest;
    marks_ = {}; // every line's text went
    ++revision_;
    return removed;
}

void EditBuffer::setText(std::string text, bool undoable) {
    const std::size_t caretBefore = caret_;
    const std::size_t anchorBefore = anchor_;
    std::string old = takeWhole(Indexed(std::move(text)));
    caret_ = anchor_ = goal = 0;
    if (undoable) {
        record(Step{0, text_.size(), std::move(old), caretBefore, anchorBefore});
    } else {
        forgetHistory();
    }
    typing = false;
}

std::string EditBuffer::replace(std::size_t from, std::size_t to, std::string_view text,
                                bool keep) {
    if (from == 0 && to == text_.size() && !text_.empty()) {
        return takeWhole(Indexed(std::string(text)));
    }
    const std::string_view removedView = std::string_view(text_).substr(from, to - from);
    const Counts removedCounts = countsOf(removedView);
    const Counts addedCounts = countsOf(text);
    std::string removed = keep ? std::string(removedView) : std::string();

    LineEdit lines;
    lines.firstLine = lineOf(from);
    lines.oldLastLine = lines.firstLine + removedCounts.breaks;
    lines.newLastLine = lines.firstLine + addedCounts.breaks;
    lines.headLeft = from > starts[lines.firstLine];
    lines.tailLeft = to < lineEnd(lines.oldLastLine);

    text_.replace(from, to - from, text);

    // The starts after the removed breaks go, the inserted breaks' come in, and every start
    // after them moves by the change in length.
    const auto first = starts.begin() + static_cast<std::ptrdiff_t>(lines.firstLine) + 1;
    const auto insertAt =
        starts.erase(first, first + static_cast<std::ptrdiff_t>(removedCounts.breaks));
    std::vector<std::size_t> added;
    added.reserve(addedCounts.breaks);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            added.push_back(from + i + 1);
        }
    }
    const auto after = starts.insert(insertAt, added.begin(), added.end()) +
                       static_cast<std::ptrdiff_t>(added.size());
    for (auto start = after; start != starts.end(); ++start) {
        *start = *start - (to - from) + text.size();
    }

    units = units - removedCounts.units + addedCounts.units;
    nonAscii = nonAscii - removedCounts.nonAscii + addedCounts.nonAscii;
    for (std::size_t line = lines.firstLine; line <= lines.newLastLine; ++line) {
        widest = std::max(widest, lineColumns(line));
    }
    if (lines.firstLine != lines.oldLastLine || lines.newLastLine != lines.firstLine) {
        marks_.follow(lines);
    }
    ++revision_;
    return removed;
}

void EditBuffer::record(Step step) {
    for (const Step& undone : redoSteps) {
        heldBytes -= undone.text.size();
    }
    redoSteps.clear();
    heldBytes += step.text.size();
    undoSteps.push_back(std::move(step));
    dropOldSteps();
}

void EditBuffer::dropOldSteps() {
    std::size_t drop = 0;
    while (undoSteps.size() - drop > 1 &&
           (heldBytes > mostHistoryBytes || undoSteps.size() - drop > mostSteps)) {
        heldBytes -= undoSteps[drop].text.size();
        ++drop;
    }
    undoSteps.erase(undoSteps.begin(), undoSteps.begin() + static_cast<std::ptrdiff_t>(drop));
}

void EditBuffer::typedEdit(std::size_t from, std::size_t to, std::string_view text,
                           std::uint64_t now) {
    const bool paused = now < lastTyped || now - lastTyped >= typingPauseMs;
    lastTyped = now;
    if (typing && !paused && !undoSteps.empty()) {
        Step& run = undoSteps.back();
        const std::size_t runEnd = run.at + run.length;
        if (from <= runEnd && to >= run.at) {
            // The edit touches the run: the run's record grows by what the edit took from
            // outside it, before and after.
            std::string removed = replace(from, to, text, true);
            std::string merged = from < run.at ? removed.substr(0, run.at - from) : std::string();
            merged += run.text;
            if (to > runEnd) {
                merged += removed.substr(runEnd - from);
            }
            const std::size_t start = std::min(run.at, from);
            run.length = std::max(runEnd, to) - start - (to - from) + text.size();
            run.at = start;
            heldBytes = heldBytes - run.text.size() + merged.size();
            run.text = std::move(merged); // nothing to redo: an undo ends the run
            caret_ = anchor_ = from + text.size();
            goal = columnOf(caret_);
            dropOldSteps();
            return;
        }
    }
    const std::size_t caretBefore = caret_;
    const std::size_t anchorBefore = anchor_;
    std::string removed = replace(from, to, text, true);
    record(Step{from, text.size(), std::move(removed), caretBefore, anchorBefore});
    typing = true;
    caret_ = anchor_ = from + text.size();
    goal = columnOf(caret_);
}

void EditBuffer::type(std::string_view text, std::uint64_t now) {
    typedEdit(selectionStart(), selectionEnd(), text, now);
}

void EditBuffer::backspace(std::uint64_t now) {
    if (hasSelection()) {
        typedEdit(selectionStart(), selectionEnd(), {}, now);
    } else if (caret_ > 0) {
        typedEdit(previousCodePoint(caret_), caret_, {}, now);
    }
}

void EditBuffer::deleteForward(std::uint64_t now) {
    if (hasSelection()) {
        typedEdit(selectionStart(), selectionEnd(), {}, now);
    } else if (caret_ < text_.size()) {
        typedEdit(caret_, nextCodePoint(caret_), {}, now);
    }
}

void EditBuffer::replaceSelection(std::string text, bool undoable) {
    if (selectionStart() == 0 && selectionEnd() == text_.size()) {
        return replaceSelection(Indexed(std::move(text)), undoable);
    }
    const std::size_t from = selectionStart();
    const std::size_t caretBefore = caret_;
    const std::size_t anchorBefore = anchor_;
    std::string removed = replace(from, selectionEnd(), text, undoable);
    replaced(from, text.size(), std::move(removed), caretBefore, anchorBefore, undoable);
}

void EditBuffer::replaceSelection(Indexed text, bool undoable) {
    if (selectionStart() != 0 || selectionEnd() != text_.size()) {
        return replaceSelection(std::move(text.text_), undoable);
    }
    const std::size_t caretBefore = caret_;
    const std::size_t anchorBefore = anchor_;
    const std::size_t length = text.text_.size();
    std::string removed = takeWhole(std::move(text));
    replaced(0, length, std::move(removed), caretBefore, anchorBefore, undoable);
}

void EditBuffer::replaced(std::size_t from, std::size_t length, std::string removed,
                          std::size_t caretBefore, std::size_t anchorBefore, bool undoable) {
    if (undoable) {
        record(Step{from, length, std::move(removed), caretBefore, anchorBefore});
    } else {
        forgetHistory(); // the records' places would no longer hold
    }
    typing = false;
    caret_ = anchor_ = from + length;
    goal = columnOf(caret_);
}

bool EditBuffer::apply(std::vector<Step>& from, std::vector<Step>& to, bool undoing) {
    typing = false;
    if (from.empty()) {
        return false;
    }
    Step step = std::move(from.back());
    from.pop_back();
    heldBytes -= step.text.size();
    std::string removed = replace(step.at, step.at + step.length, step.text, true);
    heldBytes += removed.size();
    to.push_back(
        Step{step.at, step.text.size(), std::move(removed), step.caretBefore, step.anchorBefore});
    if (undoing) {
        // The selection as it was before the edit: a paste over a selection shows it again.
        caret_ = std::min(step.caretBefore, text_.size());
        anchor_ = std::min(step.anchorBefore, text_.size());
    } else {
        caret_ = anchor_ = step.at + step.text.size(); // after the edit done again
    }
    goal = columnOf(caret_);
    return true;
}

bool EditBuffer::undo() {
    return apply(undoSteps, redoSteps, true);
}

bool EditBuffer::redo() {
    return apply(redoSteps, undoSteps, false);
}

void EditBuffer::forgetHistory() {
    undoSteps.clear();
    redoSteps.clear();
    heldBytes = 0;
    typing = false;
}

std::size_t EditBuffer::codePointStart(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    while (offset > 0 && offset < text_.size() && continuation(text_[offset])) {
        --offset;
    }
    return offset;
}

std::size_t EditBuffer::nextCodePoint(std::size_t offset) const {
    if (offset >= text_.size()) {
        return text_.size();
    }
    ++offset;
    while (offset < text_.size() && continuation(text_[offset])) {
        ++offset;
    }
    return offset;
}

std::size_t EditBuffer::previousCodePoint(std::size_t offset) const {
    if (offset == 0) {
        return 0;
    }
    --offset;
    while (offset > 0 && continuation(text_[offset])) {
        --offset;
    }
    return offset;
}

std::size_t EditBuffer::wordRight(std::size_t offset) const {
    const std::size_t size = text_.size();
    if (offset >= size) {
        return size;
    }
    const Class first = classOf(text_[offset]);
    if (first == Class::Break) {
        ++offset;
    } else if (first != Class::Blank) {
        while (offset < size && classOf(text_[offset]) == first) {
            ++offset;
        }
    }
    while (offset < size && classOf(text_[offset]) == Class::Blank) {
        ++offset;
    }
    return offset;
}

std::size_t EditBuffer::wordLeft(std::size_t offset) const {
    const std::size_t from = offset;
    while (offset > 0 && classOf(text_[offset - 1]) == Class::Blank) {
        --offset;
    }
    if (offset == 0) {
        return 0;
    }
    const Class before = classOf(text_[offset - 1]);
    if (before == Class::Break) {
        // Back over the line break only when no blanks were passed on the way.
        return offset == from ? offset - 1 : offset;
    }
    while (offset > 0 && classOf(text_[offset - 1]) == before) {
        --offset;
    }
    return offset;
}

void EditBuffer::setCaret(std::size_t caret, bool extend, bool keepGoal) {
    caret_ = caret;
    if (!extend) {
        anchor_ = caret;
    }
    if (!keepGoal) {
        goal = columnOf(caret);
    }
    typing = false;
}

void EditBuffer::select(std::size_t anchor, std::size_t caret) {
    anchor_ = codePointStart(anchor);
    setCaret(codePointStart(caret), true);
}

void EditBuffer::selectWordAt(std::size_t offset) {
    std::size_t at = codePointStart(offset);
    const std::size_t line = lineOf(at);
    if (at == lineEnd(line) && at > lineStart(line)) {
        at = previousCodePoint(at); // past a line's end: its last word
    }
    if (at >= text_.size() || text_[at] == '\n') {
        select(at, at);
        return;
    }
    const Class kind = classOf(text_[at]);
    std::size_t start = at;
    while (start > 0 && classOf(text_[start - 1]) == kind) {
        --start;
    }
    std::size_t end = at;
    while (end < text_.size() && classOf(text_[end]) == kind) {
        ++end;
    }
    select(start, end);
}

void EditBuffer::move(Move move, bool extend, std::size_t pageLines) {
    const std::size_t line = lineOf(caret_);
    const auto vertical = [&](std::size_t target) {
        setCaret(offsetAtColumn(target, goal), extend, true);
    };
    pageLines = std::max<std::size_t>(pageLines, 1);
    switch (move) {
    case Move::Left:
        setCaret(!extend && hasSelection() ? selectionStart() : previousCodePoint(caret_), extend);
        break;
    case Move::Right:
        setCaret(!extend && hasSelection() ? selectionEnd() : nextCodePoint(caret_), extend);
        break;
    case Move::WordLeft:
        setCaret(wordLeft(caret_), extend);
        break;
    case Move::WordRight:
        setCaret(wordRight(caret_), extend);
        break;
    case Move::Up:
        vertical(line > 0 ? line - 1 : 0);
        break;
    case Move::Down:
        vertical(std::min(line + 1, lineCount() - 1));
        break;
    case Move::PageUp:
        vertical(line > pageLines ? line - pageLines : 0);
        break;
    case Move::PageDown:
        vertical(std::min(line + pageLines, lineCount() - 1));
        break;
    case Move::LineStart:
        setCaret(lineStart(line), extend);
        break;
    case Move::LineEnd:
        setCaret(lineEnd(line), extend);
        break;
    case Move::DocumentStart:
        setCaret(0, extend);
        break;
    case Move::DocumentEnd:
        setCaret(text_.size(), extend);
        break;
    }
}

std::size_t EditBuffer::utf16Offset(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    if (nonAscii == 0) {
        return offset + lineOf(offset); // each line break before it one unit more
    }
    std::size_t counted = 0;
    for (std::size_t at = 0; at < offset; ++at) {
        counted += unitsOf(text_[at]);
    }
    return counted;
}

std::size_t EditBuffer::offsetOfUtf16(std::size_t position) const {
    if (position >= units) {
        return text_.size();
    }
    if (nonAscii == 0) {
        // The last line that starts at or before the position, line L at starts[L] + L.
        std::size_t low = 0;
        std::size_t high = starts.size();
        while (high - low > 1) {
            const std::size_t middle = (low + high) / 2;
            if (starts[middle] + middle <= position) {
                low = middle;
            } else {
                high = middle;
            }
        }
        return std::min(starts[low] + (position - (starts[low] + low)), lineEnd(low));
    }
    std::size_t counted = 0;
    for (std::size_t at = 0; at < text_.size(); ++at) {
        const std::size_t share = unitsOf(text_[at]);
        if (share > 0 && counted + share > position) {
            return at;
        }
        counted += share;
    }
    return text_.size();
}

void EditBuffer::setMarks(LineMarks marks) {
    marks.tidy(lineCount());
    marks_ = std::move(marks);
}

} // namespace workbench
