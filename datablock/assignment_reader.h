// Reads a data block's assignment section, the statements `target := value ;` between BEGIN
// and END_DATA_BLOCK, and notes for each declaration the last value assigned to it.
#pragma once

#include "block.h"
#include "lexer.h"
#include "plain_statement.h"
#include "target_path.h"

#include <cstddef>
#include <vector>

namespace datablock {

// How an assignment section ended.
struct AssignmentsEnd {
    bool reachedEnd = false; // END_DATA_BLOCK closed it (and was taken)
    std::size_t line = 0;    // 0-based line of END_DATA_BLOCK, or of what stopped it
};

// Why a statement that assigns no declaration and no array element stays only in the
// assignment section.
KeptReason keptReasonOf(const Statement& statement);

class AssignmentReader {
  public:
    // With Options::carryArraysAndStructures each target's path is resolved to the member or
    // array element it assigns, otherwise only plain names are. Without Options::listKept the
    // statements whose reason is known at once are only counted.
    AssignmentReader(Lexer& lexer, Block& block, const Options& options)
        : lexer_(lexer), block_(block), resolvePaths_(options.carryArraysAndStructures),
          plainFromBytes_(!options.everyStatementByTokens), listKept_(options.listKept),
          touchFirstNames_(options.compareValues && !options.carryArraysAndStructures) {}

    // The lexer has been given a new text (a longer piece of the same one).
    void startText() { plainLimit_ = std::string_view::npos; }

    // Reads the statements after BEGIN up to and including END_DATA_BLOCK, or up to the
    // start of another block or the end of the text.
    AssignmentsEnd read();

  private:
    // The value of a statement: the tokens between ":=" and the ";" that ends it.
    struct Value {
        std::size_t begin = 0; // from the start of its first token
        std::size_t end = 0;   // to the end of its last
        std::size_t firstLine = 0;
        std::size_t lastLine = 0;
        bool cutOff = false;       // it ends in a string its line ends inside
        bool present = false;      // at least one token
        bool terminated = false;   // a ";" ends it, not END_DATA_BLOCK or the end of the text
        bool holdsKeyword = false; // STRUCT, BEGIN...: written into a declaration, it would
                                   // open or end a section when the output is read again
        bool holdsAssign = false;  // it swallowed another statement
        bool holdsComma = false;   // "1, 2": a list, which no member and no element takes

        bool readable() const {
            return present && terminated && !holdsKeyword && !holdsAssign && !holdsComma;
        }
        bool onOneLine() const { return firstLine == lastLine && !cutOff; }
    };

    void readStatement();
    // Reads the plain statements that follow one another from the next token on, straight
    // from the bytes (see plain_statement.h), and leaves the lexer at the first thing that
    // is not one; false, having taken nothing, when the next token starts none.
    bool readPlainStatements();
    void placePlain(const PlainStatement& plain, const LexerStart& at);
    // From `i`, after a statement, to where the next one starts; `at` follows the lines.
    std::size_t skipToNextStatement(std::string_view text, std::size_t i, LexerStart& at) const;
    // Keeps the statement for the end of the block, or only counts it.
    void record(const Statement& statement);
    // Notes what a statement read without ":=" problems assigns: the same for both paths.
    // `name`: the first name of the target, which a plain target is.
    void placeStatement(Statement& statement, TargetKind target, const Value& value,
                        std::string_view name, std::size_t line);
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
    void noteAssigned(std::uint32_t declaration, Statement& statement, const Value& value);
    // The same for a plain statement that is not kept, from its value's place in the text.
    void notePlainValue(Declaration& declaration, std::size_t begin, std::size_t end);
    // Finds what the path read by readTarget() assigns, carrying arrays and structures.
    void resolvePath(Statement& statement, const Value& value);
    void keep(Statement& statement, const Value& value, KeptReason reason,
              std::uint32_t declaration);
    // Notes the value of an element of `array`, an array of values with literal bounds.
    void noteElement(Statement& statement, const Value& value, std::uint32_t array,
                     const PathSegment& segment);
    // The element of `array` that the indices of `segment` name, or false when they lie
    // outside its bounds.
    bool elementIndex(const ArrayShape& array, const PathSegment& segment,
                      std::uint64_t& index) const;
    // Whether a dimension of `array` has its upper bound below its lower one.
    bool hasReversedBounds(const ArrayShape& array) const;
    // names.find() for the segment at `depth` of a path, remembering the last answer.
    std::uint32_t find(std::size_t depth, std::uint32_t parent, std::string_view name);
    // The declaration after the one found last when it is the one the index would give for
    // `name` within `parent`; none otherwise.
    std::uint32_t nextInOrder(std::uint32_t parent, std::string_view name) const;
    // The top-level declaration of `name`, or a record of a name that is only assigned.
    std::uint32_t declarationNamed(std::string_view name, std::size_t line);
    // Notes that an element or member of the top-level declaration `name` is assigned, where
    // paths are not carried: the declaration is not one that BEGIN leaves out.
    void touch(std::string_view name);

    Lexer& lexer_;
    Block& block_;
    bool resolvePaths_;
    bool plainFromBytes_;
    bool listKept_;
    bool touchFirstNames_;
    std::string_view lastTouched_; // the name touch() was given last, within this block
    std::vector<Statement> swallowed_;
    std::size_t targetLine_ = 0;
    std::size_t targetEnd_ = 0;
    TargetPath path_;
    // The last name found at each depth of a path, within this block.
    struct Lookup {
        std::uint32_t parent = none;
        std::string_view name;
        std::uint32_t id = NameIndex::npos;
    };
    std::vector<Lookup> lookups_;
    // The declaration found last, at any depth: exports assign members in the order they
    // are declared, so the next one is mostly the one after it.
    std::uint32_t lastFound_ = none;
    std::size_t plainLimit_ = std::string_view::npos; // plainStatementLimit() of the text
};

} // namespace datablock
