// Reads the most common statement of an assignment section, `Name := value;`,
// `Name[i] := value;` or `Name.Member := value;` on one line, straight from the bytes: most
// of a data block's bytes are such statements, and reading them through tokens costs several
// times more. Anything unusual (a comment, a quoted name, a string its line ends inside, a
// keyword, a list) is left to the token reader, which reads such a statement exactly as this
// does: the tests and the fuzzer compare the two.
#pragma once

#include "block.h"
#include "target_path.h"

#include <cstddef>
#include <string_view>

namespace datablock {

struct PlainStatement {
    TargetKind target = TargetKind::Plain; // Plain, ArrayElement or StructureMember
    std::size_t nameEnd = 0;               // its first name is text[begin, nameEnd)
    std::size_t targetEnd = 0;             // the target is text[begin, targetEnd)
    std::size_t valueBegin = 0;            // the value is text[valueBegin, valueEnd)
    std::size_t valueEnd = 0;
    std::size_t end = 0; // one past the ";"
};

// One past the last line break or ";" of the text: plain statements are read only before it,
// where every scan meets one of them before the text ends.
std::size_t plainStatementLimit(std::string_view text);

// Reads the statement whose target's name starts at `begin`; false when it is not one of
// the plain forms, or not on one line. With `readIndices` (carrying arrays and structures)
// it fills `path` with the target's parts and their indices. `limit` is
// plainStatementLimit(text).
bool readPlainStatement(std::string_view text, std::size_t limit, std::size_t begin,
                        bool readIndices, TargetPath& path, PlainStatement& statement);

} // namespace datablock
