#include "declaration_line.h"

#include "lexer.h"

namespace datablock {

namespace {

// Appends `text` with every run of spaces outside quotes closed up to one space. The bytes
// between runs and quotes go on in one piece each.
void appendClosingSpaces(std::string& out, std::string_view text) {
    std::size_t piece = 0; // the first byte not yet appended
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            i = c == '\'' ? stringEnd(text, i) : quotedNameEnd(text, i);
        } else if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
            out.append(text.substr(piece, i + 1 - piece));
            i += 2;
            while (i < text.size() && text[i] == ' ') {
                ++i;
            }
            piece = i;
        } else {
            ++i;
        }
    }
    out.append(text.substr(piece));
}

} // namespace

std::size_t appendHeadWithInitialValue(std::string& out, std::string_view line,
                                       const DeclarationSpan& span, std::string_view value) {
    std::size_t rest = span.semicolonEnd;
    while (rest < line.size() && line[rest] == ' ') {
        ++rest;
    }
    out.append(line.substr(0, span.nameBegin));
    appendClosingSpaces(out, line.substr(span.nameBegin, span.typeEnd - span.nameBegin));
    out.append(" := ");
    out.append(value);
    out.append("; ");
    return rest;
}

} // namespace datablock
