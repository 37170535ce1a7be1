#include "lexer.h"

#include <array>

namespace datablock {

namespace {

// What a byte can start or continue, looked up once per byte on the hot path.
enum ByteClass : unsigned char { Blank = 1, WordByte = 2 };

constexpr std::array<unsigned char, 256> byteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c : {' ', '\t', '\r', '\f', '\v'}) {
        classes[c] = Blank;
    }
    // Non-ASCII bytes count as letters, so a name written with umlauts stays one word.
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c >= 0x80) {
            classes[c] = WordByte;
        }
    }
    return classes;
}();

bool isBlank(char c) {
    return byteClasses[static_cast<unsigned char>(c)] == Blank;
}
bool isWordByte(char c) {
    return byteClasses[static_cast<unsigned char>(c)] == WordByte;
}

constexpr std::size_t kOpen = std::string_view::npos;

// One past the quote that closes the string opening at `open`, or kOpen when its line ends
// first. "$'" is a quote inside the string, "$$" a dollar.
std::size_t closedStringEnd(std::string_view line, std::size_t open) {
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
    return kOpen;
}

std::size_t closedQuotedNameEnd(std::string_view line, std::size_t open) {
    std::size_t close = line.find('"', open + 1);
    return close == std::string_view::npos ? kOpen : close + 1;
}

// The end of a { ... } attribute block, or kOpen; a '}' inside its quoted values does not
// close it.
std::size_t closedAttributeEnd(std::string_view line, std::size_t open) {
    std::size_t i = open + 1;
    while (i < line.size()) {
        char c = line[i];
        if (c == '}') {
            return i + 1;
        }
        if (c == '\'' || c == '"') {
            i = c == '\'' ? closedStringEnd(line, i) : closedQuotedNameEnd(line, i);
            if (i == kOpen) {
                return kOpen;
            }
        } else {
            ++i;
        }
    }
    return kOpen;
}

} // namespace

std::size_t stringEnd(std::string_view line, std::size_t open) {
    std::size_t end = closedStringEnd(line, open);
    return end == kOpen ? line.size() : end;
}

std::size_t quotedNameEnd(std::string_view line, std::size_t open) {
    std::size_t end = closedQuotedNameEnd(line, open);
    return end == kOpen ? line.size() : end;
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
        std::size_t size = line.size();
        while (pos_ < size && isBlank(line[pos_])) {
            ++pos_;
        }
        if (pos_ >= size || (line[pos_] == '/' && pos_ + 1 < size && line[pos_ + 1] == '/')) {
            ++line_;
            pos_ = 0;
            tokenOnLine_ = false;
            continue;
        }
        if (line[pos_] == '(' && pos_ + 1 < size && line[pos_ + 1] == '*') {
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
    char c = line[start];
    std::size_t end = start + 1;

    if (isWordByte(c)) {
        token.kind = (c >= '0' && c <= '9') ? TokenKind::Number : TokenKind::Word;
        while (end < line.size() && isWordByte(line[end])) {
            ++end;
        }
    } else if (c == '\'') {
        token.kind = TokenKind::String;
        end = closedStringEnd(line, start);
    } else if (c == '"') {
        token.kind = TokenKind::QuotedName;
        end = closedQuotedNameEnd(line, start);
    } else if (c == '{') {
        token.kind = TokenKind::Attribute;
        end = closedAttributeEnd(line, start);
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

    if (end == kOpen) {
        token.cutOff = true; // it ends with its line
        end = line.size();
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
