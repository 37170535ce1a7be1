// Splits S7 source text into tokens, hiding what is inside strings, quoted names, attribute
// blocks and comments, so that a keyword or a ";" in there is never seen.
#pragma once

#include "keywords.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace datablock {

// The kinds of token the block reader tells apart.
enum class TokenKind : std::uint8_t {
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
    Comma,        // ,
    Other,        // any other single byte
    End,          // past the end of the text
};

// The length of a UTF-8 byte order mark at `offset`, where a line of `text` starts, or 0.
// Both readers pass over one there: editors write one at the start of a file, and exports
// get joined into one file.
constexpr std::size_t byteOrderMarkAt(std::string_view text, std::size_t offset) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    return offset <= text.size() && text.substr(offset, byteOrderMark.size()) == byteOrderMark
               ? byteOrderMark.size()
               : 0;
}

// A name for the kind, for messages and test failures.
std::string_view tokenKindName(TokenKind kind);

// Where a '...' string that opens at `open` ends: one past its closing quote, or the end of
// the text when it never closes. "$'" is a quote inside the string, "$$" a dollar.
std::size_t stringEnd(std::string_view text, std::size_t open);

// As stringEnd, but npos when its line or the text ends before the string closes.
std::size_t closedStringEnd(std::string_view text, std::size_t open);

// Where a "..." quoted name that opens at `open` ends, as with stringEnd (no escapes).
std::size_t quotedNameEnd(std::string_view text, std::size_t open);

// One token, with what stood between it and the token before it. Tokens never span lines;
// comments are skipped and never returned.
struct Token {
    std::size_t begin = 0; // byte offset of the first byte in the text
    std::size_t end = 0;   // byte offset one past the last byte
    std::size_t line = 0;  // 0-based line
    TokenKind kind = TokenKind::End;
    Keyword keyword = Keyword::None; // the keyword a Word is
    bool firstOnLine = false;        // no other token stands before it on its line
    bool commentBefore = false;      // a comment on its line stands between it and what precedes it
    // A "(* *)" comment that opened on the line of the token before it ends on a later line.
    bool commentSpansLines = false;
    bool cutOff = false; // a string, quoted name or attribute block its line ends inside
};

// Where a lexer starts: at the start of a text, or where the reading of an earlier, shorter
// piece of the same text stopped (see BlockReader), with what it knew there.
struct LexerStart {
    std::size_t offset = 0;
    std::size_t line = 0;
    bool tokenOnLine = false; // a token stands before `offset` on its line
    bool resumed = false;     // false: `offset` is the start of the whole text
};

// Reads the tokens of a text one after the other, with one token of lookahead. "//"
// comments run to the end of the line, "(* ... *)" comments may span lines (and run to the
// end of the text when they never close). A UTF-8 byte order mark at the start of a line is
// read past, as editors write one at the start of a file and files get joined.
class Lexer {
  public:
    // `moreToCome`: the text is a piece that ends at a line break, and more text follows it.
    explicit Lexer(std::string_view text, const LexerStart& start = {}, bool moreToCome = false);

    // The next token is End because the piece ended, not the text.
    bool truncated() const { return moreToCome_ && next_.kind == TokenKind::End; }

    // Where the gap before the next token starts: a longer piece of the text can be read on
    // from there as from here.
    const LexerStart& gapStart() const { return gapStart_; }

    // The next token, without taking it; a token of kind End after the last one.
    const Token& peek() const { return next_; }

    // Takes the next token.
    Token next() {
        Token token = next_;
        lastTaken_ = token.keyword;
        scan();
        return token;
    }

    // The keyword of the token taken last.
    Keyword lastTaken() const { return lastTaken_; }

    // Drops what is left of the line of `token`, the last token taken: header lines such as
    // "TITLE = ..." hold free text.
    void skipRestOfLine(const Token& token);

    // Drops the next token and goes on at `start`, at or after it: a caller that read the
    // bytes in between itself (blanks, line breaks and whole tokens) goes on from there.
    void resumeAt(const LexerStart& start);

    std::string_view text() const { return text_; }

    // The bytes of a token.
    std::string_view text(const Token& token) const {
        return text_.substr(token.begin, token.end - token.begin);
    }

    // The bytes from `begin` to `end`.
    std::string_view text(std::size_t begin, std::size_t end) const {
        return text_.substr(begin, end - begin);
    }

  private:
    // What stood between the last token and the next.
    struct Gap {
        bool comment = false;
        bool commentSpansLines = false;
    };

    void scan();
    // Moves past blanks, line breaks and comments.
    Gap skipGap();
    // Moves past a "(* ... *)" comment whose "(*" stands at pos_.
    void skipBlockComment();
    void startLine();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;
    bool tokenOnLine_ = false;
    std::size_t lastTokenLine_ = static_cast<std::size_t>(-1);
    bool moreToCome_ = false;
    Keyword lastTaken_ = Keyword::None;
    LexerStart gapStart_;
    Token next_;
};

} // namespace datablock
