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
    // `carryArraysAndStructures`: resolve each target's path to the member or array element
    // it assigns; otherwise only plain names are resolved.
    AssignmentReader(Lexer& lexer, Block& block, bool carryArraysAndStructures)
        : lexer_(lexer), block_(block), resolvePaths_(carryArraysAndStructures) {}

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
        bool holdsComma = false;   // "1, 2": a list, which no member and no element takes

        bool readable() const {
            return present && terminated && !holdsKeyword && !holdsAssign && !holdsComma;
        }
        bool onOneLine() const { return first.line == last.line && !last.cutOff; }
    };

    // A part of a target's path: a name, with indices when it is an array element.
    struct Segment {
        std::string_view name;
        std::uint32_t firstIndex = 0; // in indices_
        std::uint32_t indexCount = 0;
        bool indexed = false;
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
    // Notes that `statement` assigns a plain name (or, carrying structures, a member by its
    // path): the last assignment of a declaration wins.
    void noteAssigned(Declaration& declaration, Statement& statement, const Value& value);
    // Finds what the path read by readTarget() assigns, carrying arrays and structures.
    void resolvePath(Statement& statement, const Value& value);
    void keep(Statement& statement, const Value& value, KeptReason reason,
              std::uint32_t declaration);
    // The element of `array` that the indices of `segment` name, or false when they lie
    // outside its bounds.
    bool elementIndex(const Declaration& array, const Segment& segment, std::uint64_t& index) const;
    // The top-level declaration of `name`, or a record of a name that is only assigned.
    Declaration& declarationNamed(std::string_view name, std::size_t line);

    Lexer& lexer_;
    Block& block_;
    bool resolvePaths_;
    std::vector<Statement> swallowed_;
    std::size_t targetLine_ = 0;
    std::size_t targetEnd_ = 0;
    std::vector<Segment> path_;
    std::vector<std::int64_t> indices_;
    bool indicesReadable_ = true;
};

} // namespace datablock
