/*
 * Turns text into tokens one at a time and keeps one token read ahead. The constructor scans the
 * first token; after that next(), skipRestOfLine() and resumeAt() each end in scan(), which moves
 * past blanks, line breaks and comments and then picks the token's kind from a table by its first
 * byte. The offset, the line number and the flag for a token on the current line have to move
 * together. Token scans stop in front of a line break, which leaves the gap code to count it.
 */
#include "lexer.h"

#include "ascii.h"

#include <array>
#include <cstring>

namespace datablock {

namespace {

// The kind of token a byte starts: a name byte a word or number, a quote a string, and so
// on; ':' may still turn out to start ":=".
constexpr std::array<TokenKind, 256> singleByteKinds = [] {
    std::array<TokenKind, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        // Digits are tested first because they are name bytes too; the other way round, "24" would
        // start a Word.
        kinds[c] = ascii::isDigit(static_cast<char>(c))      ? TokenKind::Number
                   : ascii::isNameByte(static_cast<char>(c)) ? TokenKind::Word
                                                             : TokenKind::Other;
    }
    kinds['\''] = TokenKind::String;
    kinds['"'] = TokenKind::QuotedName;
    kinds['{'] = TokenKind::Attribute;
    kinds[':'] = TokenKind::Colon;
    kinds[';'] = TokenKind::Semicolon;
    kinds['['] = TokenKind::LeftBracket;
    kinds[']'] = TokenKind::RightBracket;
    kinds['.'] = TokenKind::Dot;
    kinds[','] = TokenKind::Comma;
    return kinds;
}();

// One past the quote that closes the string opening at `open`, or the position of the line
// break (or the end) that comes first; `closed` tells which.
std::size_t scanString(std::string_view text, std::size_t open, bool& closed) {
    std::size_t i = open + 1;
    const std::size_t size = text.size();
    // An escape moves on two bytes only when both lie in the text, so i never passes size: for the
    // four bytes 'a$' it goes 1, 2, 4, and the string is unclosed.
    while (i < size) {
        const char c = text[i];
        if (c == '\'') {
            closed = true;
            return i + 1;
        }
        if (c == '\n') {
            break;
        }
        // "$'" and "$$" escape; a "$" before the line break escapes nothing.
        i += (c == '$' && i + 1 < size && text[i + 1] != '\n') ? 2 : 1;
    }
    closed = false;
    return i;
}

std::size_t scanQuotedName(std::string_view text, std::size_t open, bool& closed) {
    std::size_t i = open + 1;
    while (i < text.size() && text[i] != '"' && text[i] != '\n') {
        ++i;
    }
    // The loop may have stopped at the end of the text, so the bound is tested again before the
    // byte is read.
    closed = i < text.size() && text[i] == '"';
    return closed ? i + 1 : i;
}

// A '}' inside the block's quoted values does not close it.
std::size_t scanAttribute(std::string_view text, std::size_t open, bool& closed) {
    std::size_t i = open + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '}') {
            closed = true;
            return i + 1;
        }
        if (c == '\n') {
            break;
        }
        if (c == '\'' || c == '"') {
            i = c == '\'' ? scanString(text, i, closed) : scanQuotedName(text, i, closed);
            // A quote that its line cuts off cuts off the attribute block as well, even with a '}'
            // after it, as in "{ a := 'x }".
            if (!closed) {
                return i;
            }
        } else {
            ++i;
        }
    }
    // A nested quote that closed has left `closed` true, so it is set back here.
    closed = false;
    return i;
}

} // namespace

std::size_t stringEnd(std::string_view text, std::size_t open) {
    bool closed = false;
    return scanString(text, open, closed);
}

std::size_t closedStringEnd(std::string_view text, std::size_t open) {
    bool closed = false;
    const std::size_t end = scanString(text, open, closed);
    return closed ? end : std::string_view::npos;
}

std::size_t quotedNameEnd(std::string_view text, std::size_t open) {
    bool closed = false;
    return scanQuotedName(text, open, closed);
}

std::string_view tokenKindName(TokenKind kind) {
    switch (kind) {
    case TokenKind::Word:
        return "word";
    case TokenKind::Number:
        return "number";
    case TokenKind::String:
        return "string";
    case TokenKind::QuotedName:
        return "quoted name";
    case TokenKind::Attribute:
        return "attribute block";
    case TokenKind::Assign:
        return "':='";
    case TokenKind::Colon:
        return "':'";
    case TokenKind::Semicolon:
        return "';'";
    case TokenKind::LeftBracket:
        return "'['";
    case TokenKind::RightBracket:
        return "']'";
    case TokenKind::Dot:
        return "'.'";
    case TokenKind::Comma:
        return "','";
    case TokenKind::Other:
        return "other";
    case TokenKind::End:
        return "end of text";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

Lexer::Lexer(std::string_view text, const LexerStart& start, bool moreToCome)
    : text_(text), pos_(start.offset), line_(start.line), tokenOnLine_(start.tokenOnLine),
      moreToCome_(moreToCome) {
    // A resumed start may lie in the middle of a line, so its tokenOnLine is kept and no byte
    // order mark is looked for.
    if (!start.resumed) {
        startLine();
    }
    scan();
}

// Expects pos_ on the first byte of a line. Clearing the flag is what makes the next token
// firstOnLine.
void Lexer::startLine() {
    tokenOnLine_ = false;
    pos_ += byteOrderMarkAt(text_, pos_);
}

void Lexer::skipBlockComment() {
    const std::size_t size = text_.size();
    std::size_t i = pos_ + 2; // "(*)" opens a comment and does not close it
    while (i < size) {
        const char c = text_[i];
        if (c == '*' && i + 1 < size && text_[i + 1] == ')') {
            pos_ = i + 2;
            return;
        }
        if (c == '\n') {
            ++line_;
            pos_ = i + 1;
            startLine();
            // startLine() may have moved pos_ past a byte order mark, so the scan goes on from
            // there.
            i = pos_;
            continue;
        }
        ++i;
    }
    pos_ = size;
}

Lexer::Gap Lexer::skipGap() {
    Gap gap;
    const std::size_t size = text_.size();
    while (pos_ < size) {
        const char c = text_[pos_];
        if (ascii::isBlank(c)) {
            ++pos_;
        } else if (c == '\n') {
            ++line_;
            ++pos_;
            gap.comment = false; // a comment on an earlier line stands before nothing here
            startLine();
        } else if (c == '/' && pos_ + 1 < size && text_[pos_ + 1] == '/') {
            const void* lineBreak = std::memchr(text_.data() + pos_, '\n', size - pos_);
            // Stops on the line break, not after it, so that the next round counts the line and
            // clears gap.comment.
            pos_ = lineBreak ? static_cast<const char*>(lineBreak) - text_.data() : size;
            gap.comment = true;
        } else if (c == '(' && pos_ + 1 < size && text_[pos_ + 1] == '*') {
            const std::size_t openedOn = line_;
            skipBlockComment();
            // Set after the comment is skipped: one that ends on this line stands before the next
            // token even if it opened on an earlier line.
            gap.comment = true;
            // Once set, it stays set for the whole gap. Only a comment opened on the last token's
            // line counts; one that opens on a line of its own does not.
            gap.commentSpansLines =
                gap.commentSpansLines || (openedOn == lastTokenLine_ && line_ != openedOn);
        } else {
            // A lone '/' or '(' is no comment and ends the gap as a token of its own.
            break;
        }
    }
    return gap;
}

void Lexer::scan() {
    // Noted before the gap is skipped: when a piece of the text ends inside a comment, a longer
    // piece has to read that comment again from its start.
    gapStart_ = {pos_, line_, tokenOnLine_, true};
    const Gap gap = skipGap();
    Token& token = next_;
    token.line = line_;
    token.commentBefore = gap.comment;
    token.commentSpansLines = gap.commentSpansLines;
    token.firstOnLine = !tokenOnLine_;
    token.keyword = Keyword::None;
    token.begin = pos_;

    const std::size_t size = text_.size();
    if (pos_ >= size) {
        token.kind = TokenKind::End;
        token.end = pos_;
        token.cutOff = false;
        // The end stands on the last line that holds text, not on the empty piece after a
        // final line break.
        if (line_ > 0 && size > 0 && text_[size - 1] == '\n' && pos_ == size) {
            token.line = line_ - 1;
        }
        return;
    }

    const char c = text_[pos_];
    std::size_t end = pos_ + 1;
    bool closed = true;
    token.kind = singleByteKinds[static_cast<unsigned char>(c)];
    switch (token.kind) {
    case TokenKind::Word:
    case TokenKind::Number:
        // Numbers take name bytes as well, so "9a" is one Number and not a number followed by a
        // word.
        while (end < size && ascii::isNameByte(text_[end])) {
            ++end;
        }
        if (token.kind == TokenKind::Word) {
            token.keyword = keywordOf(text_.substr(pos_, end - pos_));
        }
        break;
    case TokenKind::String:
        end = scanString(text_, pos_, closed);
        break;
    case TokenKind::QuotedName:
        end = scanQuotedName(text_, pos_, closed);
        break;
    case TokenKind::Attribute:
        end = scanAttribute(text_, pos_, closed);
        break;
    case TokenKind::Colon:
        // Only an adjacent '=' joins; ": =" gives a Colon and an Other.
        if (end < size && text_[end] == '=') {
            token.kind = TokenKind::Assign;
            ++end;
        }
        break;
    default:
        break; // a token of one byte
    }
    token.end = end;
    token.cutOff = !closed;
    tokenOnLine_ = true;
    lastTokenLine_ = line_;
    pos_ = end;
}

void Lexer::resumeAt(const LexerStart& start) {
    // The bytes passed over were not taken as tokens here, so no keyword may linger from before
    // them.
    lastTaken_ = Keyword::None;
    pos_ = start.offset;
    line_ = start.line;
    tokenOnLine_ = start.tokenOnLine;
    // Treats the start as if a token stood on its line, so a comment that opens there and ends
    // further down sets commentSpansLines.
    lastTokenLine_ = start.line;
    scan();
}

void Lexer::skipRestOfLine(const Token& token) {
    const void* lineBreak = std::memchr(text_.data() + token.end, '\n', text_.size() - token.end);
    // The token read ahead may come from the free text, or from lines further down if that text
    // held "(*". Position and line are therefore set again from `token`, and the scan resumes at
    // its line break.
    pos_ = lineBreak ? static_cast<const char*>(lineBreak) - text_.data() : text_.size();
    line_ = token.line;
    tokenOnLine_ = true;
    lastTokenLine_ = token.line;
    scan();
}

} // namespace datablock
