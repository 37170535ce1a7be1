#include "plain_declaration.h"

#include "ascii.h"
#include "keywords.h"
#include "lexer.h"

#include <cstring>

namespace datablock {

namespace {

// "STRING", or "STRING [n]" with blanks anywhere between; one past it, or npos.
std::size_t stringType(std::string_view text, std::size_t wordEnd) {
    std::size_t i = ascii::skipBlanks(text, wordEnd);
    if (i >= text.size() || text[i] != '[') {
        return wordEnd;
    }
    i = ascii::skipBlanks(text, i + 1);
    if (i >= text.size() || !ascii::isDigit(text[i])) {
        return std::string_view::npos;
    }
    i = ascii::skipBlanks(text, ascii::skipName(text, i + 1));
    return i < text.size() && text[i] == ']' ? i + 1 : std::string_view::npos;
}

// An initial value after ":=" up to the ";" that ends it on its line: the position of the
// ";", or npos where the token reader must look (a comment, a quoted name, an attribute, a
// string its line ends inside, a keyword that opens or ends a section).
std::size_t initialValue(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        const char c = text[i];
        if (c == ';') {
            return i;
        }
        if (c == '\n' || c == '"' || c == '{' ||
            (c == '(' && i + 1 < text.size() && text[i + 1] == '*') ||
            (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            return std::string_view::npos;
        }
        if (c == '\'') {
            i = closedStringEnd(text, i);
            if (i == std::string_view::npos) {
                return i;
            }
        } else if (ascii::isNameByte(c)) {
            const std::size_t end = ascii::skipName(text, i);
            switch (keywordOf(text.substr(i, end - i))) {
            case Keyword::Struct:
            case Keyword::EndStruct:
            case Keyword::EndVar:
            case Keyword::Begin:
            case Keyword::EndDataBlock:
            case Keyword::DataBlock:
            case Keyword::OtherBlock:
                return std::string_view::npos;
            default:
                break;
            }
            i = end;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

} // namespace

bool readPlainDeclaration(std::string_view text, std::size_t nameEnd, PlainDeclaration& plain) {
    std::size_t i = ascii::skipBlanks(text, nameEnd);
    if (i + 1 >= text.size() || text[i] != ':' || text[i + 1] == '=') {
        return false;
    }
    i = ascii::skipBlanks(text, i + 1);
    if (i >= text.size() || !ascii::isNameByte(text[i]) || ascii::isDigit(text[i])) {
        return false;
    }
    const std::size_t wordEnd = ascii::skipName(text, i);
    const std::string_view type = text.substr(i, wordEnd - i);
    if (keywordOf(type) == Keyword::String) {
        plain.typeEnd = stringType(text, wordEnd);
        if (plain.typeEnd == std::string_view::npos) {
            return false;
        }
    } else if (isElementaryType(type)) {
        plain.typeEnd = wordEnd;
    } else {
        return false;
    }
    i = ascii::skipBlanks(text, plain.typeEnd);
    if (i + 1 < text.size() && text[i] == ':' && text[i + 1] == '=') {
        i = initialValue(text, i + 2); // a value that a run before carried, say
        if (i == std::string_view::npos) {
            return false;
        }
    }
    if (i >= text.size() || text[i] != ';') {
        return false;
    }
    plain.semicolonEnd = i + 1;
    i = ascii::skipBlanks(text, i + 1);
    if (i + 1 < text.size() && text[i] == '/' && text[i + 1] == '/') {
        const void* lineBreak = std::memchr(text.data() + i, '\n', text.size() - i);
        if (lineBreak == nullptr) {
            return false;
        }
        i = static_cast<std::size_t>(static_cast<const char*>(lineBreak) - text.data());
    }
    if (i >= text.size() || text[i] != '\n') {
        return false;
    }
    plain.lineEnd = i;
    return true;
}

} // namespace datablock
