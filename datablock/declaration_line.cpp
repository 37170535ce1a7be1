#include "declaration_line.h"

#include "ascii.h"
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

// Whether `text` holds a run of two spaces or a quote: most declarations hold neither, and
// their name and type go out as they stand. Eight bytes at a time.
bool needsClosing(std::string_view text) {
    std::uint64_t spaceBefore = 0; // the last byte of the word before was a space
    for (std::size_t i = 0; i < text.size(); i += 8) {
        const std::uint64_t word = ascii::loadWord(text.data() + i, text.size() - i);
        const std::uint64_t spaces = ascii::bytesEqualTo(word, ' ');
        if ((ascii::bytesEqualTo(word, '\'') | ascii::bytesEqualTo(word, '"')) != 0 ||
            (spaces & (spaces >> 8)) != 0 || (spaceBefore & spaces & 0x80) != 0) {
            return true;
        }
        spaceBefore = spaces >> 56;
    }
    return false;
}

} // namespace

std::size_t appendHeadWithInitialValue(std::string& out, std::string_view line,
                                       const DeclarationSpan& span, std::string_view value) {
    std::size_t rest = span.semicolonEnd;
    while (rest < line.size() && line[rest] == ' ') {
        ++rest;
    }
    const std::string_view head = line.substr(span.nameBegin, span.typeEnd - span.nameBegin);
    if (needsClosing(head)) {
        out.append(line.substr(0, span.nameBegin));
        appendClosingSpaces(out, head);
    } else {
        out.append(line.substr(0, span.typeEnd));
    }
    out.append(" := ");
    out.append(value);
    out.append("; ");
    return rest;
}

} // namespace datablock
