// Splits S7 source lines into tokens, hiding what is inside strings, quoted names,
// attribute blocks and comments, so that a keyword or a ";" in there is never seen.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace datablock {

// The kinds of token the block reader needs to tell apart.
enum class TokenKind {
    Word,         // identifier or keyword: letters, digits, '_' and any non-ASCII byte
    Number,       // starts with a digit, e.g. "24" (a literal like "B#16#1" is several tokens)
    String,       // '...' with $ escapes; unclosed, it ends at the end of its line
    QuotedName,   // "..." symbol; unclosed, it ends at the end of its line
    Attribute,    // { ... } attribute block; unclosed, it ends at the end of its line
    Assign,       // :=
    Colon,        // :
    Semicolon,    // ;
    LeftBracket,  // [
    RightBracket, // ]
    Dot,          // .
    Other,        // any other single byte
    End,          // past the last line
};

// A name for the kind, for messages and test failures.
std::string_view tokenKindName(TokenKind kind);

// Where a '...' string that opens at `open` ends: one past its closing quote, or the end of
// the line when it never closes. "$'" is a quote inside the string, "$$" a dollar.
std::size_t stringEnd(std::string_view line, std::size_t open);

// Where a "..." quoted name that opens at `open` ends, as with stringEnd (no escapes).
std::size_t quotedNameEnd(std::string_view line, std::size_t open);

// One token. Tokens never span lines; comments are skipped and never returned.
struct Token {
    TokenKind kind = TokenKind::End;
    std::size_t line = 0;     // 0-based index of the token's line
    std::size_t begin = 0;    // byte offset of the first byte in its line
    std::size_t end = 0;      // byte offset one past the last byte
    bool firstOnLine = false; // no other token stands before it on its line
    bool cutOff = false;      // a string, quoted name or attribute block its line ends inside
};

// Reads tokens from a list of lines, one after the other. "//" comments run to the end of
// the line, "(* ... *)" comments may span lines (and run to the end of the text when they
// never close).
class Lexer {
  public:
    // A UTF-8 byte order mark before the first line is read past, as editors write one.
    explicit Lexer(std::span<const std::string_view> lines);

    // The next token, or a token of kind End after the last line.
    Token next();

    // Skips what is left of the line of the last token returned: header lines such as
    // "TITLE = ..." hold free text.
    void skipRestOfLine();

    // The bytes of a token.
    std::string_view text(const Token& token) const {
        return lines_[token.line].substr(token.begin, token.end - token.begin);
    }

    // The bytes after the token's end on its line.
    std::string_view restOfLine(const Token& token) const {
        return lines_[token.line].substr(token.end);
    }

    // The bytes before the token's start on its line.
    std::string_view lineBefore(const Token& token) const {
        return lines_[token.line].substr(0, token.begin);
    }

  private:
    // Moves past blanks and comments; false at the end of the text.
    bool skipBlanksAndComments();
    // Moves past a "(* ... *)" comment that opened at pos_.
    void skipBlockComment();

    std::span<const std::string_view> lines_;
    std::size_t line_ = 0;
    std::size_t pos_ = 0;
    bool tokenOnLine_ = false;
};

} // namespace datablock
