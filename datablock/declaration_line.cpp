#include "declaration_line.h"

#include "lexer.h"

#include <algorithm>

namespace datablock {

namespace {

// Appends `text` with every run of blanks outside quotes closed up to one blank.
void appendClosingBlanks(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            std::size_t end = c == '\'' ? stringEnd(text, i) : quotedNameEnd(text, i);
            out.append(text.substr(i, end - i));
            i = end;
        } else if (c == ' ') {
            out.push_back(' ');
            while (i < text.size() && text[i] == ' ') {
                ++i;
            }
        } else {
            out.push_back(c);
            ++i;
        }
    }
}

} // namespace

std::string withInitialValue(std::string_view line, const DeclarationSpan& span,
                             std::string_view value) {
    std::string_view rest = line.substr(span.semicolonEnd);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

    std::string out;
    out.reserve(line.size() + value.size() + 5);
    out.append(line.substr(0, span.nameBegin));
    appendClosingBlanks(out, line.substr(span.nameBegin, span.typeEnd - span.nameBegin));
    out.append(" := ");
    out.append(value);
    out.append("; ");
    out.append(rest);
    return out;
}

} // namespace datablock
