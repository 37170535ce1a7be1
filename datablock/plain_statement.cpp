#include "plain_statement.h"

#include "ascii.h"
#include "keywords.h"
#include "reader_support.h"

#include <array>

namespace datablock {

namespace {

// What a byte means inside a value.
enum class ValueByte : std::uint8_t {
    Plain,   // part of the value: digits, '#', '.', '-', ...
    Blank,   // between the value's parts
    Name,    // starts a word, which may be a keyword
    Quote,   // starts a '...' string
    Maybe,   // '(', ')', '/', ':': plain unless a comment, ":=" or a byte list starts here
    Unusual, // a line break, '"', '{', ',', ';': the end, or for the token reader
};

constexpr std::array<ValueByte, 256> valueBytes = [] {
    std::array<ValueByte, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        bytes[c] = ascii::isBlank(static_cast<char>(c))      ? ValueByte::Blank
                   : ascii::isNameByte(static_cast<char>(c)) ? ValueByte::Name
                                                             : ValueByte::Plain;
    }
    bytes['\''] = ValueByte::Quote;
    bytes['('] = bytes[')'] = bytes['/'] = bytes[':'] = ValueByte::Maybe;
    for (char c : {'\n', '"', '{', ',', ';'}) {
        bytes[static_cast<unsigned char>(c)] = ValueByte::Unusual;
    }
    return bytes;
}();

// The lengths of the keywords a value cannot hold (see stopsAValue), as bits (a keyword of 32
// letters or more would not compile here), and the bytes they start with in either case: most words
// of values are literals' parts ("W", "EC53", "TRUE"), and these two looks sort them out before the
// keyword table is asked.
constexpr std::uint32_t stoppingLengths = [] {
    std::uint32_t lengths = 0;
    for (const KeywordText& keyword : keywordTexts) {
        if (stopsAValue(keyword.keyword)) {
            lengths |= 1u << keyword.text.size();
        }
    }
    return lengths;
}();

constexpr std::array<bool, 256> stoppingFirstBytes = [] {
    std::array<bool, 256> first{};
    for (const KeywordText& keyword : keywordTexts) {
        if (stopsAValue(keyword.keyword)) {
            const char c = keyword.text[0];
            first[static_cast<unsigned char>(c)] = true;
            first[static_cast<unsigned char>(ascii::foldCase(c))] = true;
        }
    }
    return first;
}();

// Whether a word of a value is one of the keywords at which the token reader stops a value,
// or that would open or end a section when read again from a declaration.
bool mayStopTheValue(const char* word, std::size_t size) {
    if (size >= 32 || (stoppingLengths & (1u << size)) == 0 ||
        !stoppingFirstBytes[static_cast<unsigned char>(word[0])]) {
        return false;
    }
    return stopsAValue(keywordOf({word, size}));
}

// The loops below need no check for the end of the text: each stops at the latest at a line
// break or a ";", and the caller makes sure that one follows (see plainStatementLimit).

const char* skipBlanks(const char* p) {
    while (ascii::isBlank(*p)) {
        ++p;
    }
    return p;
}

const char* skipName(const char* p) {
    while (ascii::isNameByte(*p)) {
        ++p;
    }
    return p;
}

// A name that is no keyword of the sections, starting at p; its end, or nullptr.
const char* memberName(const char* p) {
    if (!ascii::isNameByte(*p) || ascii::isDigit(*p)) {
        return nullptr;
    }
    const char* nameEnd = skipName(p + 1);
    const Keyword keyword = keywordOf({p, static_cast<std::size_t>(nameEnd - p)});
    return keyword == Keyword::None || keyword == Keyword::VarQualifier ? nameEnd : nullptr;
}

// "i]", "i, j]" after the '['; the end, or nullptr. With `read`, the indices are the last
// segment's.
const char* indices(const char* p, TargetPath& path, bool read) {
    PathSegment* segment = read ? &path.last() : nullptr;
    if (read) {
        segment->indexed = true;
        segment->firstIndex = static_cast<std::uint32_t>(path.indices.size());
    }
    for (;;) {
        p = skipBlanks(p);
        std::string_view sign;
        if (*p == '-' || *p == '+') {
            sign = {p, 1};
            p = skipBlanks(p + 1);
        }
        if (!ascii::isDigit(*p)) {
            return nullptr;
        }
        const char* digits = p;
        p = skipName(p + 1);
        if (read) {
            std::int64_t index = 0;
            path.indicesReadable =
                parseInteger(sign, {digits, static_cast<std::size_t>(p - digits)}, index) &&
                path.indicesReadable;
            path.indices.push_back(index);
            ++segment->indexCount;
        }
        p = skipBlanks(p);
        if (*p == ']') {
            return p + 1;
        }
        if (*p != ',') {
            return nullptr;
        }
        ++p;
    }
}

// Bytes that a value can hold without a closer look: blanks, digits, '#', '.', '-', '+' and
// the letters that start none of the keywords a value cannot hold.
constexpr std::array<bool, 256> plainValueBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c) {
        plain[c] = (valueBytes[c] == ValueByte::Plain || valueBytes[c] == ValueByte::Blank ||
                    valueBytes[c] == ValueByte::Name) &&
                   !stoppingFirstBytes[c];
    }
    return plain;
}();

// The value from p to the ";" that ends it on its line, blanks at its end left out; the
// ";", or nullptr on anything unusual. `limit` is one past the last line break or ";" of
// `text`.
const char* value(std::string_view text, const char* p, const char* limit, const char*& valueEnd) {
    const char* const valueBegin = p;
    bool byteList = false; // inside STEP 7's `B#(1, 2)`, whose commas are part of the value
    for (;;) {
        const char c = *p;
        if (plainValueBytes[static_cast<unsigned char>(c)]) {
            ++p;
            continue;
        }
        switch (valueBytes[static_cast<unsigned char>(c)]) {
        case ValueByte::Name:
            if (p > valueBegin && ascii::isNameByte(p[-1])) {
                ++p; // inside a word
            } else {
                const char* word = p;
                p = skipName(p + 1);
                if (mayStopTheValue(word, static_cast<std::size_t>(p - word))) {
                    return nullptr;
                }
            }
            break;
        case ValueByte::Quote: {
            // A string may hold ";": its end is the lexer's to find, with its escapes.
            const std::size_t end =
                closedStringEnd(text, static_cast<std::size_t>(p - text.data()));
            if (end == std::string_view::npos || text.data() + end >= limit) {
                return nullptr;
            }
            p = text.data() + end;
            break;
        }
        case ValueByte::Maybe:
            if ((c == '(' && p[1] == '*') || (c == '/' && p[1] == '/') ||
                (c == ':' && p[1] == '=')) {
                return nullptr;
            }
            if (c == '(' && !byteList) {
                byteList = p - 2 >= valueBegin && p[-1] == '#' && ascii::foldCase(p[-2]) == 'b' &&
                           (p - 2 == valueBegin || !ascii::isNameByte(p[-3]));
            } else if (c == ')') {
                byteList = false;
            }
            ++p;
            break;
        default:
            if (c == ',' && byteList) {
                ++p;
                break;
            }
            if (c != ';' || byteList) {
                return nullptr; // a line break, '"', '{', ',', or a byte list left open
            }
            valueEnd = p;
            while (valueEnd > valueBegin && ascii::isBlank(valueEnd[-1])) {
                --valueEnd;
            }
            return valueEnd > valueBegin ? p : nullptr;
        }
    }
}

} // namespace

std::size_t plainStatementLimit(std::string_view text) {
    for (std::size_t i = text.size(); i > 0; --i) {
        if (text[i - 1] == '\n' || text[i - 1] == ';') {
            return i;
        }
    }
    return 0;
}

bool readPlainStatement(std::string_view text, std::size_t limit, std::size_t begin,
                        bool readIndices, TargetPath& path, PlainStatement& statement) {
    if (begin >= limit) {
        return false; // the end of the text is the token reader's
    }
    const char* const base = text.data();
    const char* p = base + begin;

    // The target: a name, then ".Member" and "[i, j]" parts.
    const char* nameEnd = memberName(p);
    if (nameEnd == nullptr) {
        return false;
    }
    if (readIndices) {
        path.clear();
        path.add({p, static_cast<std::size_t>(nameEnd - p)});
    }
    statement.nameEnd = static_cast<std::size_t>(nameEnd - base);
    statement.target = TargetKind::Plain;
    const char* targetEnd = nameEnd;
    bool lastIndexed = false; // the last name of the path has its indices already
    for (p = nameEnd;;) {
        p = skipBlanks(p);
        if (*p == '.') {
            p = skipBlanks(p + 1);
            nameEnd = memberName(p);
            if (nameEnd == nullptr) {
                return false;
            }
            if (readIndices) { // only a path that is resolved needs its parts
                path.add({p, static_cast<std::size_t>(nameEnd - p)});
            }
            lastIndexed = false;
            p = nameEnd;
            if (statement.target == TargetKind::Plain) {
                statement.target = TargetKind::StructureMember;
            }
        } else if (*p == '[' && !lastIndexed) {
            lastIndexed = true;
            p = indices(p + 1, path, readIndices);
            if (p == nullptr) {
                return false;
            }
            if (statement.target == TargetKind::Plain) {
                statement.target = TargetKind::ArrayElement;
            }
        } else {
            break;
        }
        targetEnd = p;
    }
    if (p[0] != ':' || p[1] != '=') {
        return false;
    }

    p = skipBlanks(p + 2);
    const char* valueBegin = p;
    const char* valueEnd = p;
    const char* semicolon = value(text, p, base + limit, valueEnd);
    if (semicolon == nullptr) {
        return false;
    }
    statement.targetEnd = static_cast<std::size_t>(targetEnd - base);
    statement.valueBegin = static_cast<std::size_t>(valueBegin - base);
    statement.valueEnd = static_cast<std::size_t>(valueEnd - base);
    statement.end = static_cast<std::size_t>(semicolon + 1 - base);
    return true;
}

} // namespace datablock
