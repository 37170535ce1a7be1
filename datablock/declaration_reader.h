// Reads a data block's declaration section: STRUCT ... END_STRUCT, or TIA Portal's
// VAR ... END_VAR, with its nested structures and arrays.
#pragma once

#include "block.h"
#include "lexer.h"

#include <cstddef>
#include <vector>

namespace datablock {

// How a declaration section ended.
struct SectionEnd {
    bool closed = false; // its END_STRUCT or END_VAR was read
    // When it did not close: the innermost STRUCT or VAR still open, and its 0-based line.
    bool openVar = false;
    std::size_t openLine = 0;
};

class DeclarationReader {
  public:
    // `nestedMembers`: also record the members of nested structures, which only the mode
    // that carries structures needs; without them a deeply nested section costs no index.
    // `plainFromBytes`: read plain declaration lines straight from the bytes (see
    // plain_declaration.h).
    DeclarationReader(Lexer& lexer, Block& block, bool nestedMembers, bool plainFromBytes)
        : lexer_(lexer), block_(block), nestedMembers_(nestedMembers),
          plainFromBytes_(plainFromBytes) {}

    // Reads the members after `opener` (STRUCT or VAR, already taken) up to and including
    // the END_STRUCT or END_VAR that closes it. Stops before BEGIN, END_DATA_BLOCK or the
    // start of another block when the section does not close first. Nesting is kept on a
    // stack of its own, so a million nested openings cost memory, not the call stack.
    SectionEnd read(const Token& opener);

  private:
    // The parent of the members of a STRUCT that no member declares: no name reaches them.
    static constexpr std::uint32_t unnamedStructure = none - 1;

    // A structure whose members are being read.
    struct Frame {
        std::uint32_t structure = none; // its declaration; none for the section itself
        std::size_t openLine = 0;
        Keyword closer = Keyword::EndStruct;
        bool inArrayOfStructures = false;
        bool holdsMembers = true; // false after `Name : INT STRUCT` and other broken forms
    };

    void readStatement();
    // Reads a plain declaration line whose name is the next token from the bytes, and the plain
    // lines after it, and leaves the lexer at the last one's end; false, having taken nothing,
    // when the line is not one.
    bool readPlainDeclaration(Token name);
    void readType(Declaration& declaration, const Token& name);
    // An elementary type or STRING [n]; `typeEnd` is where it ends.
    bool readValueType(std::size_t& typeEnd);
    void readArray(Declaration& declaration, const Token& name);
    bool readBounds(ArrayShape& shape);
    // The number of elements of an array whose bounds were read; false when a dimension is
    // empty or the product overflows.
    bool countElements(ArrayShape& shape) const;
    // Reads up to the statement's ";" and records the declaration. `anchor` is where its
    // rewritten form would start: its name, or an array's element type on a line of its own.
    // `shape`: what an array declares, else null.
    void finishStatement(Declaration& declaration, const Token& anchor, std::size_t typeEnd,
                         ArrayShape* shape = nullptr);
    // Whether the text from `anchor` to `semicolon` can be rewritten, or why not.
    DeclarationForm layoutOf(const Token& anchor, const Token& semicolon) const;
    // Reads past a statement that declares no member, up to its ";".
    void skipStatement();
    // Opens a nested structure whose members follow; `structure` is its declaration.
    void openStructure(const Token& opener, std::uint32_t structure, bool holdsMembers);
    std::uint32_t addDeclaration(Declaration& declaration, const ArrayShape* shape = nullptr);

    // Takes the next token of the statement, noting whether it stands on the line of the
    // statement's rewritable part and whether a comment stands inside that part.
    Token take();
    // The rewritable part starts at `anchor`, already taken: the name, or the element type.
    void startRewritablePart(const Token& anchor);
    // Whether the statement must stop before this token.
    static bool endsStatement(const Token& token);

    Lexer& lexer_;
    Block& block_;
    bool nestedMembers_;
    bool plainFromBytes_;
    std::vector<Frame> frames_;
    // The statement being read.
    std::size_t statementLine_ = 0;
    std::size_t anchorBegin_ = 0;
    bool oneLine_ = true;
    bool commentInside_ = false;
};

} // namespace datablock
