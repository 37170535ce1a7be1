// The rewritten form of a declaration line that takes its actual value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace datablock {

// Where the parts of a one-line declaration stand in its line, as byte offsets.
struct DeclarationSpan {
    std::size_t nameBegin = 0;    // first byte of the member name (after the indentation)
    std::size_t typeEnd = 0;      // one past the type, e.g. past "]" of "STRING [24 ]"
    std::size_t semicolonEnd = 0; // one past the ";" that ends the declaration
};

// The line with `value` as the declaration's initial value, in place of any it had:
// indentation, name and type with runs of blanks closed up (not inside quotes), " := ",
// the value, "; ", and the rest of the line after the ";" without its leading blanks.
// Applying it to its own output with the same value gives the same line.
std::string withInitialValue(std::string_view line, const DeclarationSpan& span,
                             std::string_view value);

// The most bytes withInitialValue can give for this line and value.
inline std::size_t withInitialValueLimit(std::string_view line, std::string_view value) {
    return line.size() + value.size() + 5;
}

// withInitialValue into `out`, which has room for withInitialValueLimit() bytes; returns
// how many it wrote.
std::size_t writeWithInitialValue(char* out, std::string_view line, const DeclarationSpan& span,
                                  std::string_view value);

} // namespace datablock
