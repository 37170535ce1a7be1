// Reads a data block's assignment section, the statements `target := value ;` between BEGIN
// and END_DATA_BLOCK, and notes for each declaration the last value assigned to it.
#pragma once

#include "block.h"
#include "lexer.h"

#include <cstddef>
#include <vector>

namespace datablock {

// How an assignment section ended.
struct AssignmentsEnd {
    bool reachedEnd = false; // END_DATA_BLOCK closed it (and was taken)
    std::size_t line = 0;    // 0-based line of END_DATA_BLOCK, or of what stopped it
};

class AssignmentReader {
  public:
    AssignmentReader(Lexer& lexer, Block& block) : lexer_(lexer), block_(block) {}

    // Reads the statements after BEGIN up to and including END_DATA_BLOCK, or up to the
    // start of another block or the end of the text.
    AssignmentsEnd read();

  private:
    // The value of a statement: the tokens between ":=" and the ";" that ends it.
    struct Value {
        Token first;
        Token last;
        bool present = false;      // at least one token
        bool terminated = false;   // a ";" ends it, not END_DATA_BLOCK or the end of the text
        bool holdsKeyword = false; // STRUCT, BEGIN...: written into a declaration, it would
                                   // open or end a section when the output is read again
        bool holdsAssign = false;  // it swallowed another statement

        bool readable() const { return present && terminated && !holdsKeyword && !holdsAssign; }
    };

    void readStatement();
    // Reads the target and whatever else stands before ":=" (which it leaves to be taken).
    TargetKind readTargetToAssign(const Token& first);
    Value readValue();
    // Reads the rest of the target after its first token: a member's name, an array element
    // or a structure member; Unreadable when it is none of them.
    TargetKind readTarget(const Token& first);
    bool readIndices();
    // Takes a token of the target, noting where the target ends on its first line.
    Token takeOfTarget();
    // Notes the target before an ":=" inside a value: the statement swallowed it.
    void noteSwallowed(const Token& start, const Token& last);
    // The top-level declaration of `name`, or a record of a name that is only assigned.
    Declaration& declarationNamed(std::string_view name, std::size_t line);

    Lexer& lexer_;
    Block& block_;
    std::vector<Statement> swallowed_;
    std::size_t targetLine_ = 0;
    std::size_t targetEnd_ = 0;
};

} // namespace datablock
