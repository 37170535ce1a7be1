// What the reader keeps of one data block while it reads it: its declarations, the
// statements of its assignment section, and the report it builds.
#pragma once

#include "chunked_vector.h"
#include "datablock.h"
#include "declaration_line.h"
#include "name_index.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace datablock {

// No declaration, statement or structure.
inline constexpr std::uint32_t none = UINT32_MAX;

// One dimension of an array: ARRAY [low .. high, ...].
struct Bounds {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// What an array's elements are.
enum class ElementType : std::uint8_t {
    None,       // not an array, or an array whose element type cannot be read
    Values,     // elementary types or STRING: the array can take a list of values
    Structures, // ARRAY [..] OF STRUCT
    Other,      // a UDT or other declared type
};

// What only an array declares: its dimensions, element type and the assignments of its
// elements. Kept apart from Declaration, which most members need without it.
struct ArrayShape {
    // The line where its list of values is written: the line of its element type.
    std::uint32_t rewriteLine = 0;
    // Its dimensions are Block::bounds[firstBounds..]; `literalBounds` when they are all plain
    // integer literals, low <= high, and `elements` their product.
    std::uint32_t firstBounds = 0;
    std::uint32_t dimensions = 0;
    std::uint32_t firstElement = 0; // its assigned elements, once grouped at the block's end
    std::uint32_t elementCount = 0;
    // Whether its list of values can be written, or why not (a form like SpansLines).
    DeclarationForm listForm = DeclarationForm::SpansLines;
    ElementType elementType = ElementType::None;
    bool literalBounds = false;
    bool strayElement = false; // an assignment names an element outside the bounds
    std::uint64_t elements = 0;
    std::uint64_t elementsAssigned = 0; // how many of them the assignment section assigns
};

// Where a declaration that takes a value stands in its line, as offsets from the line's
// start: a line of the text is shorter than 4 GiB (see fitsALine).
struct LineSpan {
    std::uint32_t nameBegin = 0;
    std::uint32_t typeEnd = 0;
    std::uint32_t semicolonEnd = 0;

    DeclarationSpan wide() const { return {nameBegin, typeEnd, semicolonEnd}; }
};

// Whether offsets within a line fit a LineSpan. A declaration on a line of 4 GiB or more
// is kept as declared, as one that shares its line.
inline bool fitsALine(const DeclarationSpan& span) {
    return span.semicolonEnd <= UINT32_MAX;
}

// A member of the declaration section, at any depth, or a name that is only assigned. A
// block may hold hundreds of thousands: the fields are packed by size, and what only arrays
// need is in Block::arrays.
struct Declaration {
    std::string_view name;       // as the index compares it: without its quotes
    std::uint32_t line = 0;      // 0-based line of the name
    std::uint32_t parent = none; // the structure it is a member of; none at the top level
    std::uint32_t array = none;  // with DeclarationForm::Array: its entry in Block::arrays

    // Where a declaration that takes a value is rewritten (for an array, the line of its
    // element type): the parts in its line.
    LineSpan span;
    // The length of the value of the last assignment, which starts at `valueBegin`; a value
    // of 4 GiB or more is not usable.
    std::uint32_t valueSize = 0;
    DeclarationForm form = DeclarationForm::Eligible;
    bool declared : 1 = true;    // false: the assignment section names it, nothing declares it
    bool firstOfName : 1 = true; // the index finds it by its name: no earlier one has it
    // A second declaration has its name: Block::duplicateLineOf() tells its line.
    bool duplicated : 1 = false;
    bool inArrayOfStructures : 1 = false; // a member of ARRAY [..] OF STRUCT, at any depth below
    bool assigned : 1 = false;
    bool lastUnreadable : 1 = false; // its last assignment is not `target := value ;`
    // On one line, and nothing in it would change how the output reads.
    bool valueUsable : 1 = false;
    // A statement of the assignment section names it, or a member or element of it, though it
    // may not take the value (with Options::compareValues also by a path that is not carried).
    bool touched : 1 = false;
    // The start of the line where it is rewritten.
    std::size_t lineBegin = 0;
    std::size_t valueBegin = 0;
};

// What the target of a statement of the assignment section is.
enum class TargetKind : std::uint8_t {
    Plain,           // a declaration by its name, or by its path when structures are carried
    ArrayElement,    // Name[..] ...: an array element, when arrays are not carried
    StructureMember, // Name.Member ...: a structure member, when structures are not carried
    Element,         // an element of an array that can take a list: Block::elements[element]
    Unreadable,      // not `target := value ;`
    Swallowed,       // a target inside an unreadable statement before it
    Kept,            // a target that cannot take its value, for `reason`
};

// One statement of the assignment section, as the report needs it.
struct Statement {
    std::size_t targetBegin = 0; // the target as written, on its first line
    std::size_t targetEnd = 0;
    std::uint32_t line = 0;           // 0-based line of the target
    std::uint32_t declaration = none; // with Plain: the declaration it assigns; with Kept and
                                      // Element: the declaration the reason is about, if any
    std::uint32_t swallowedBy = 0;    // with Swallowed: 0-based line of the unreadable statement
    TargetKind kind = TargetKind::Unreadable;
    KeptReason reason = KeptReason::NotAnAssignment; // with Kept
    bool applied = false;
    bool superseded = false; // a later statement assigns the same array element
};

// The value a statement gives one element of an array.
struct ElementValue {
    std::uint64_t index = 0; // in element order, the last index varying fastest
    std::size_t valueBegin = 0;
    std::uint32_t valueSize = 0;
    std::uint32_t array = none;
    // Its statement in Block::statements; none when the kept assignments are not listed, and
    // the element itself tells what came of it.
    std::uint32_t statement = none;
    bool readable : 1 = false;   // the statement is `target := value ;`, its value one element
    bool oneLine : 1 = false;    // ... and the value stands on one line, shorter than 4 GiB
    bool superseded : 1 = false; // a later statement assigns the same element
};

struct Block {
    BlockReport report;
    ChunkedVector<Declaration> declarations;
    std::vector<Bounds> bounds;
    ChunkedVector<ArrayShape> arrays;
    ChunkedVector<Statement> statements;
    ChunkedVector<ElementValue> elements;
    NameIndex names; // (parent, name) to the first declaration of that name
    // For each declaration whose name is declared again, by its id, the 0-based line of the
    // second declaration; sorted once the names are settled.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> duplicateLines;
    // When the kept assignments are listed: for each declaration, the last plain assignment
    // of its name, which wins (none, or beyond the end, for none).
    std::vector<std::uint32_t> lastStatements;
    std::string_view typedBy; // the instance's type, e.g. "FB 3"; a view into the text
    // TIA Portal wrote the block (a VAR section, or S7_Optimized_Access in its header): its
    // arrays take their lists in brackets, as TIA reads them back.
    bool bracketedLists = false;

    // Stores the declared names in the index, and marks each name declared twice: its
    // first declaration names the second's line, and the second is not found by name.
    void settleNames() {
        names.settle([this](std::uint32_t second, std::uint32_t first) {
            declarations[second].firstOfName = false;
            Declaration& earlier = declarations[first];
            if (!earlier.duplicated) {
                earlier.duplicated = true;
                duplicateLines.emplace_back(first, declarations[second].line);
            }
        });
        std::sort(duplicateLines.begin(), duplicateLines.end());
    }

    // The 0-based line of the second declaration of a name declared twice.
    std::uint32_t duplicateLineOf(std::uint32_t id) const {
        const auto found = std::lower_bound(duplicateLines.begin(), duplicateLines.end(),
                                            std::pair<std::uint32_t, std::uint32_t>{id, 0});
        return found != duplicateLines.end() && found->first == id ? found->second : none;
    }

    void noteLastStatement(std::uint32_t id, std::uint32_t statement) {
        if (id >= lastStatements.size()) {
            lastStatements.resize(declarations.size(), none);
        }
        lastStatements[id] = statement;
    }

    std::uint32_t lastStatementOf(std::uint32_t id) const {
        return id < lastStatements.size() ? lastStatements[id] : none;
    }

    // Empties it for the next block, keeping the memory.
    void clear() {
        report = BlockReport{};
        declarations.clear();
        bounds.clear();
        arrays.clear();
        statements.clear();
        elements.clear();
        names.clear();
        duplicateLines.clear();
        lastStatements.clear();
        typedBy = {};
        bracketedLists = false;
    }
};

} // namespace datablock
