// The rewritten form of a declaration line that takes its actual value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace datablock {

// Where the parts of a one-line declaration stand in its line, as byte offsets.
struct DeclarationSpan {
    std::size_t nameBegin = 0;    // first byte of the declaration (after the indentation)
    std::size_t typeEnd = 0;      // one past the type, e.g. past "]" of "STRING [24 ]"
    std::size_t semicolonEnd = 0; // one past the ";" that ends the declaration
};

// A declaration line rewritten with `value` as its initial value, in place of any it had:
// indentation, name and type with runs of spaces closed up (not inside quotes; tabs stay, as
// the export aligned them), " := ", the value, "; ", and the rest of the line after the ";"
// without its leading spaces. Applying it to its own output with the same value gives the
// same line.
//
// appendHeadWithInitialValue appends to `out` the part of that line up to and including
// "; ", and returns where in `line` the rest that follows it unchanged begins. `line` may run
// on past the line's end: a caller that copies the rest from the text itself need not look
// for the line break.
std::size_t appendHeadWithInitialValue(std::string& out, std::string_view line,
                                       const DeclarationSpan& span, std::string_view value);

inline std::string withInitialValue(std::string_view line, const DeclarationSpan& span,
                                    std::string_view value) {
    std::string out;
    out.append(line.substr(appendHeadWithInitialValue(out, line, span, value)));
    return out;
}

} // namespace datablock
