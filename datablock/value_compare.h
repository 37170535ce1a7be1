// Whether a value that a declaration takes changes what the declaration held before: by what
// the two literals mean, not by their letters.
#pragma once

#include "literal.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace datablock {

struct ValueComparison {
    bool changes = false;
    // Both were read as values of the type. False: they count as changed unless their text
    // is the same.
    bool compared = true;
    ValueFit fit = ValueFit::Fits; // whether the type holds the value taken
};

// Compares the value taken, `after`, with the initial value `before`; an empty `before` is
// none, and the type's default counts.
ValueComparison compareValue(const DeclaredType& type, std::string_view before,
                             std::string_view after);

// The elements of an array's list of initial values, `1, 2, 3 (0)` or `[1, 2, 3(0)]`, in
// element order with each repetition written out. False when the list cannot be read or
// holds more than `elements` values; fewer leave the rest at the type's default.
bool expandInitialList(std::string_view list, std::uint64_t elements,
                       std::vector<std::string_view>& out);

} // namespace datablock
