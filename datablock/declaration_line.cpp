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

std::size_t writeWithInitialValue(char* out, std::string_view line, const DeclarationSpan& span,
                                  std::string_view value) {
    std::string_view rest = line.substr(span.semicolonEnd);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

    char* end = copy(out, line.substr(0, span.nameBegin));
    end = copyClosingBlanks(end, line.substr(span.nameBegin, span.typeEnd - span.nameBegin));
    end = copy(end, " := ");
    end = copy(end, value);
    end = copy(end, "; ");
    end = copy(end, rest);
    return static_cast<std::size_t>(end - out);
}

std::string withInitialValue(std::string_view line, const DeclarationSpan& span,
                             std::string_view value) {
    std::string out(withInitialValueLimit(line, value), '\0');
    out.resize(writeWithInitialValue(out.data(), line, span, value));
    return out;
}

} // namespace datablock
