#include "text_print.h"

#include "siphash.h"

namespace workbench {

namespace {

// The two halves hash the text behind different prefixes under the one key: two outputs of
// a keyed pseudo-random function, as independent as two keys would make them.
std::uint64_t half(std::string_view text, std::uint64_t prefix) {
    return datablock::sipHash(datablock::runKey(), 1, 3, text, false, &prefix);
}

} // namespace

TextPrint::TextPrint() : TextPrint(std::string_view()) {}

TextPrint::TextPrint(std::string_view text)
    : size_(text.size()), first_(half(text, 0)), second_(half(text, 1)) {}

} // namespace workbench
