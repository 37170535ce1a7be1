#include "lexer.h"

#include "ascii.h"

#include <cstring>

namespace datablock {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// One past the quote that closes the string opening at `open`, or the position of the line
// break (or the end) that comes first; `closed` tells which.
std::size_t scanString(std::string_view text, std::size_t open, bool& closed) {
    std::size_t i = open + 1;
    const std::size_t size = text.size();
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
            if (!closed) {
                return i;
            }
        } else {
            ++i;
        }
    }
    closed = false;
    return i;
}

} // namespace

std::size_t stringEnd(std::string_view text, std::size_t open) {
    bool closed = false;
    return scanString(text, open, closed);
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
    return "?";
}

Lexer::Lexer(std::string_view text) : text_(text) {
    startLine();
    scan();
}

void Lexer::startLine() {
    tokenOnLine_ = false;
    if (text_.substr(pos_, byteOrderMark.size()) == byteOrderMark) {
        pos_ += byteOrderMark.size();
    }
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
            i = pos_;
            continue;
        }
        ++i;
    }
    pos_ = size;
}

void Lexer::scan() {
    const std::size_t size = text_.size();
    bool comment = false;
    bool commentSpansLines = false;
    while (pos_ < size) {
        const char c = text_[pos_];
        if (ascii::isBlank(c)) {
            ++pos_;
        } else if (c == '\n') {
            ++line_;
            ++pos_;
            comment = false;
            startLine();
        } else if (c == '/' && pos_ + 1 < size && text_[pos_ + 1] == '/') {
            const void* lineBreak = std::memchr(text_.data() + pos_, '\n', size - pos_);
            pos_ = lineBreak ? static_cast<const char*>(lineBreak) - text_.data() : size;
            comment = true;
        } else if (c == '(' && pos_ + 1 < size && text_[pos_ + 1] == '*') {
            const std::size_t openedOn = line_;
            skipBlockComment();
            comment = true;
            commentSpansLines =
                commentSpansLines || (openedOn == lastTokenLine_ && line_ != openedOn);
        } else {
            break;
        }
    }

    Token& token = next_;
    token.line = line_;
    token.commentBefore = comment;
    token.commentSpansLines = commentSpansLines;
    token.firstOnLine = !tokenOnLine_;
    token.cutOff = false;
    token.begin = pos_;
    if (pos_ >= size) {
        token.kind = TokenKind::End;
        token.keyword = Keyword::None;
        token.end = pos_;
        // The end stands on the last line that holds text, not on the empty piece after a
        // final line break.
        if (line_ > 0 && size > 0 && text_[size - 1] == '\n') {
            token.line = line_ - 1;
        }
        return;
    }

    const char c = text_[pos_];
    std::size_t end = pos_ + 1;
    bool closed = true;
    if (ascii::isNameByte(c)) {
        token.kind = ascii::isDigit(c) ? TokenKind::Number : TokenKind::Word;
        while (end < size && ascii::isNameByte(text_[end])) {
            ++end;
        }
        token.keyword = token.kind == TokenKind::Word ? keywordOf(text_.substr(pos_, end - pos_))
                                                      : Keyword::None;
    } else {
        token.keyword = Keyword::None;
        switch (c) {
        case '\'':
            token.kind = TokenKind::String;
            end = scanString(text_, pos_, closed);
            break;
        case '"':
            token.kind = TokenKind::QuotedName;
            end = scanQuotedName(text_, pos_, closed);
            break;
        case '{':
            token.kind = TokenKind::Attribute;
            end = scanAttribute(text_, pos_, closed);
            break;
        case ':':
            if (end < size && text_[end] == '=') {
                token.kind = TokenKind::Assign;
                ++end;
            } else {
                token.kind = TokenKind::Colon;
            }
            break;
        case ';':
            token.kind = TokenKind::Semicolon;
            break;
        case '[':
            token.kind = TokenKind::LeftBracket;
            break;
        case ']':
            token.kind = TokenKind::RightBracket;
            break;
        case '.':
            token.kind = TokenKind::Dot;
            break;
        case ',':
            token.kind = TokenKind::Comma;
            break;
        default:
            token.kind = TokenKind::Other;
            break;
        }
    }
    token.end = end;
    token.cutOff = !closed;
    tokenOnLine_ = true;
    lastTokenLine_ = line_;
    pos_ = end;
}

void Lexer::skipRestOfLine(const Token& token) {
    const void* lineBreak = std::memchr(text_.data() + token.end, '\n', text_.size() - token.end);
    pos_ = lineBreak ? static_cast<const char*>(lineBreak) - text_.data() : text_.size();
    line_ = token.line;
    tokenOnLine_ = true;
    lastTokenLine_ = token.line;
    scan();
}

} // namespace datablock
