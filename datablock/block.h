// What the reader keeps of one data block while it reads it: its declarations, the
// statements of its assignment section, and the report it builds.
#pragma once

#include "datablock.h"
#include "declaration_line.h"
#include "name_index.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace datablock {

// No declaration, statement or structure.
inline constexpr std::uint32_t none = UINT32_MAX;

// One dimension of an array: ARRAY [low .. high, ...].
struct Bounds {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// A member of the declaration section, at any depth, or a name that is only assigned.
struct Declaration {
    std::string_view name;       // as the index compares it: without its quotes
    std::size_t line = 0;        // 0-based line of the name
    std::uint32_t parent = none; // the structure it is a member of; none at the top level
    DeclarationForm form = DeclarationForm::Eligible;
    bool declared = true;             // false: the assignment section names it, nothing declares it
    bool inArrayOfStructures = false; // a member of ARRAY [..] OF STRUCT, at any depth below
    bool literalBounds = false;       // an array whose bounds are all integer literals
    std::uint32_t firstBounds = 0;    // an array's dimensions: Block::bounds[firstBounds..]
    std::uint32_t dimensions = 0;
    std::size_t duplicateLine = none; // 0-based line of a second declaration of the name

    // Where a declaration that takes a value is rewritten: its line and the parts in it.
    std::size_t lineBegin = 0;
    std::size_t lineEnd = 0;
    DeclarationSpan span;

    // The last plain assignment of the name: it wins.
    std::uint32_t lastStatement = none;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    bool valueUsable = false; // on one line, and nothing in it would change how the output reads
};

// What the target of a statement of the assignment section is.
enum class TargetKind : std::uint8_t {
    Plain,           // a member's name
    ArrayElement,    // Name[..] ...
    StructureMember, // Name.Member ...
    Unreadable,      // not `target := value ;`
    Swallowed,       // a target inside an unreadable statement before it
};

// One statement of the assignment section, as the report needs it.
struct Statement {
    std::size_t targetBegin = 0; // the target as written, on its first line
    std::size_t targetEnd = 0;
    std::uint32_t line = 0;           // 0-based line of the target
    std::uint32_t declaration = none; // with Plain: the name it assigns
    std::uint32_t swallowedBy = 0;    // with Swallowed: 0-based line of the unreadable statement
    TargetKind kind = TargetKind::Unreadable;
    bool applied = false;
};

struct Block {
    BlockReport report;
    std::vector<Declaration> declarations;
    std::vector<Bounds> bounds;
    std::vector<Statement> statements;
    NameIndex names;          // (parent, name) to the first declaration of that name
    std::string_view typedBy; // the instance's type, e.g. "FB 3"; a view into the text

    // Empties it for the next block, keeping the memory.
    void clear() {
        report = BlockReport{};
        declarations.clear();
        bounds.clear();
        statements.clear();
        names.clear();
        typedBy = {};
    }
};

} // namespace datablock
