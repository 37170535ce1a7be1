#include "lexer.h"

namespace datablock {

namespace {

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Non-ASCII bytes count as letters, so a name written with umlauts stays one word.
bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 0x80;
}

// The end of a { ... } attribute block; a '}' inside its quoted values does not close it.
std::size_t attributeEnd(std::string_view line, std::size_t open) {
    std::size_t i = open + 1;
    while (i < line.size()) {
        char c = line[i];
        if (c == '}') {
            return i + 1;
        }
        if (c == '\'') {
            i = stringEnd(line, i);
        } else if (c == '"') {
            i = quotedNameEnd(line, i);
        } else {
            ++i;
        }
    }
    return line.size();
}

} // namespace

std::size_t stringEnd(std::string_view line, std::size_t open) {
    std::size_t i = open + 1;
    while (i < line.size()) {
        if (line[i] == '$') {
            i += 2;
        } else if (line[i] == '\'') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return line.size();
}

std::size_t quotedNameEnd(std::string_view line, std::size_t open) {
    std::size_t close = line.find('"', open + 1);
    return close == std::string_view::npos ? line.size() : close + 1;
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
    case TokenKind::Other:
        return "other";
    case TokenKind::End:
        return "end of text";
    }
    return "?";
}

Lexer::Lexer(std::span<const std::string_view> lines) : lines_(lines) {
    if (!lines_.empty() && lines_[0].starts_with("\xEF\xBB\xBF")) {
        pos_ = 3;
    }
}

void Lexer::skipBlockComment() {
    pos_ += 2;
    while (line_ < lines_.size()) {
        std::size_t close = lines_[line_].find("*)", pos_);
        if (close != std::string_view::npos) {
            pos_ = close + 2;
            return;
        }
        ++line_;
        pos_ = 0;
        tokenOnLine_ = false;
    }
}

bool Lexer::skipBlanksAndComments() {
    while (line_ < lines_.size()) {
        std::string_view line = lines_[line_];
        while (pos_ < line.size() && isBlank(static_cast<unsigned char>(line[pos_]))) {
            ++pos_;
        }
        if (pos_ >= line.size() || line.compare(pos_, 2, "//") == 0) {
            ++line_;
            pos_ = 0;
            tokenOnLine_ = false;
            continue;
        }
        if (line.compare(pos_, 2, "(*") == 0) {
            skipBlockComment();
            continue;
        }
        return true;
    }
    return false;
}

Token Lexer::next() {
    Token token;
    if (!skipBlanksAndComments()) {
        token.line = lines_.size();
        return token;
    }
    std::string_view line = lines_[line_];
    std::size_t start = pos_;
    unsigned char c = static_cast<unsigned char>(line[start]);
    std::size_t end = start + 1;

    if (isWordByte(c)) {
        token.kind = (c >= '0' && c <= '9') ? TokenKind::Number : TokenKind::Word;
        while (end < line.size() && isWordByte(static_cast<unsigned char>(line[end]))) {
            ++end;
        }
    } else if (c == '\'') {
        token.kind = TokenKind::String;
        end = stringEnd(line, start);
    } else if (c == '"') {
        token.kind = TokenKind::QuotedName;
        end = quotedNameEnd(line, start);
    } else if (c == '{') {
        token.kind = TokenKind::Attribute;
        end = attributeEnd(line, start);
    } else if (c == ':') {
        if (start + 1 < line.size() && line[start + 1] == '=') {
            token.kind = TokenKind::Assign;
            end = start + 2;
        } else {
            token.kind = TokenKind::Colon;
        }
    } else if (c == ';') {
        token.kind = TokenKind::Semicolon;
    } else if (c == '[') {
        token.kind = TokenKind::LeftBracket;
    } else if (c == ']') {
        token.kind = TokenKind::RightBracket;
    } else if (c == '.') {
        token.kind = TokenKind::Dot;
    } else {
        token.kind = TokenKind::Other;
    }

    token.line = line_;
    token.begin = start;
    token.end = end;
    token.firstOnLine = !tokenOnLine_;
    tokenOnLine_ = true;
    pos_ = end;
    return token;
}

void Lexer::skipRestOfLine() {
    if (line_ < lines_.size()) {
        pos_ = lines_[line_].size();
    }
}

} // namespace datablock
