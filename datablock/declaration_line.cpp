#include "declaration_line.h"

#include "lexer.h"

#include <algorithm>

namespace datablock {

namespace {

// Copies `text` to `out` with every run of blanks outside quotes closed up to one blank;
// returns the end of what it wrote.
char* copyClosingBlanks(char* out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            std::size_t end = c == '\'' ? stringEnd(text, i) : quotedNameEnd(text, i);
            out = std::copy(text.begin() + i, text.begin() + end, out);
            i = end;
            continue;
        }
        *out++ = c;
        ++i;
        if (c == ' ') {
            while (i < text.size() && text[i] == ' ') {
                ++i;
            }
        }
    }
    return out;
}

char* copy(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

} // namespace

std::string withInitialValue(std::string_view line, const DeclarationSpan& span,
                             std::string_view value) {
    std::string_view rest = line.substr(span.semicolonEnd);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

    // Written in place: this runs once for every line that takes a value.
    std::string out(line.size() + value.size() + 5, '\0');
    char* end = copy(out.data(), line.substr(0, span.nameBegin));
    end = copyClosingBlanks(end, line.substr(span.nameBegin, span.typeEnd - span.nameBegin));
    end = copy(end, " := ");
    end = copy(end, value);
    end = copy(end, "; ");
    end = copy(end, rest);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace datablock
