// Reads the most common line of a declaration section, `Name : TYPE ;` or
// `Name : TYPE := value;` with an elementary type or STRING [n] and nothing after it but a
// "//" comment, straight from the bytes: an export holds one such line for nearly every
// member, and reading them through tokens costs several times more. Anything else on the line
// (an attribute, a "(* *)" comment, a quoted name, a second statement) is left to the token
// reader, which reads such a line exactly as this does: the tests and the fuzzer compare the
// two.
#pragma once

#include <cstddef>
#include <string_view>

namespace datablock {

struct PlainDeclaration {
    std::size_t typeEnd = 0;      // one past the type, e.g. past "]" of "STRING [24 ]"
    std::size_t semicolonEnd = 0; // one past the ";"
    std::size_t lineEnd = 0;      // the line break that ends the line
};

// Reads the rest of the declaration whose name ends at `nameEnd`; false when the line is not
// of the plain form, or when no line break ends it within `text`.
bool readPlainDeclaration(std::string_view text, std::size_t nameEnd, PlainDeclaration& plain);

} // namespace datablock
