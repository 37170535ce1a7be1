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
    Maybe,   // '(', '/', ':': plain unless a comment or ":=" starts here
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
    bytes['('] = bytes['/'] = bytes[':'] = ValueByte::Maybe;
    for (char c : {'\n', '"', '{', ',', ';'}) {
        bytes[static_cast<unsigned char>(c)] = ValueByte::Unusual;
    }
    return bytes;
}();

// A keyword at which the token reader would stop a value, or which would make the value
// open or end a section when it is read again from a declaration.
bool stopsTheValue(Keyword keyword) {
    switch (keyword) {
    case Keyword::Struct:
    case Keyword::EndStruct:
    case Keyword::Var:
    case Keyword::EndVar:
    case Keyword::Begin:
    case Keyword::EndDataBlock:
    case Keyword::DataBlock:
    case Keyword::OtherBlock:
        return true;
    default:
        return false;
    }
}

class Reader {
  public:
    Reader(std::string_view text, std::size_t at) : text_(text), i_(at) {}

    // A name that is no keyword of the sections; false, having moved, when there is none.
    bool name(std::string_view& name) {
        const std::size_t begin = i_;
        if (i_ >= text_.size() || !ascii::isNameByte(text_[i_]) || ascii::isDigit(text_[i_])) {
            return false;
        }
        skipName();
        name = text_.substr(begin, i_ - begin);
        const Keyword keyword = keywordOf(name);
        return keyword == Keyword::None || keyword == Keyword::VarQualifier;
    }

    // "[i]", "[i, j]" after the '['.
    bool indices(PathSegment& segment, TargetPath& path, bool read) {
        segment.indexed = true;
        segment.firstIndex = static_cast<std::uint32_t>(path.indices.size());
        for (;;) {
            skipBlanks();
            std::string_view sign;
            if (at('-') || at('+')) {
                sign = text_.substr(i_++, 1);
                skipBlanks();
            }
            const std::size_t begin = i_;
            if (i_ >= text_.size() || !ascii::isDigit(text_[i_])) {
                return false;
            }
            skipName();
            if (read) {
                std::int64_t index = 0;
                path.indicesReadable = parseInteger(sign, text_.substr(begin, i_ - begin), index) &&
                                       path.indicesReadable;
                path.indices.push_back(index);
                ++segment.indexCount;
            }
            skipBlanks();
            if (at(']')) {
                ++i_;
                return true;
            }
            if (!at(',')) {
                return false;
            }
            ++i_;
        }
    }

    // The value up to the ";", its blanks trimmed; false on anything unusual in it.
    bool value(std::size_t& begin, std::size_t& end) {
        skipBlanks();
        begin = end = i_;
        const std::size_t size = text_.size();
        while (i_ < size) {
            const char c = text_[i_];
            switch (valueBytes[static_cast<unsigned char>(c)]) {
            case ValueByte::Blank:
                skipBlanks();
                continue; // trailing blanks are no part of the value
            case ValueByte::Plain:
                ++i_;
                break;
            case ValueByte::Name: {
                const std::size_t word = i_;
                skipName();
                if (!ascii::isDigit(c) && stopsTheValue(keywordOf(text_.substr(word, i_ - word)))) {
                    return false;
                }
                break;
            }
            case ValueByte::Quote:
                if (!string()) {
                    return false;
                }
                break;
            case ValueByte::Maybe:
                if (i_ + 1 < size &&
                    ((c == '(' && text_[i_ + 1] == '*') || (c == '/' && text_[i_ + 1] == '/') ||
                     (c == ':' && text_[i_ + 1] == '='))) {
                    return false;
                }
                ++i_;
                break;
            case ValueByte::Unusual:
                return c == ';' && end > begin;
            }
            end = i_;
        }
        return false;
    }

    // '...' with "$'" and "$$"; false when its line ends inside it.
    bool string() {
        for (std::size_t j = i_ + 1; j < text_.size() && text_[j] != '\n';) {
            if (text_[j] == '\'') {
                i_ = j + 1;
                return true;
            }
            j += text_[j] == '$' && j + 1 < text_.size() && text_[j + 1] != '\n' ? 2 : 1;
        }
        return false;
    }

    void skipBlanks() {
        while (i_ < text_.size() && ascii::isBlank(text_[i_])) {
            ++i_;
        }
    }
    void skipName() {
        while (i_ < text_.size() && ascii::isNameByte(text_[i_])) {
            ++i_;
        }
    }
    bool at(char c) const { return i_ < text_.size() && text_[i_] == c; }
    bool atAssign() const { return at(':') && i_ + 1 < text_.size() && text_[i_ + 1] == '='; }
    std::size_t position() const { return i_; }
    void advance(std::size_t by) { i_ += by; }

  private:
    std::string_view text_;
    std::size_t i_;
};

} // namespace

bool readPlainStatement(std::string_view text, std::size_t begin, bool readIndices,
                        TargetPath& path, PlainStatement& statement) {
    Reader reader(text, begin);
    path.clear();
    std::string_view name;
    if (!reader.name(name)) {
        return false;
    }
    path.segments.push_back({name});
    statement.target = TargetKind::Plain;
    statement.targetEnd = reader.position();
    for (;;) {
        reader.skipBlanks();
        if (reader.at('.')) {
            reader.advance(1);
            reader.skipBlanks();
            if (!reader.name(name)) {
                return false;
            }
            path.segments.push_back({name});
            if (statement.target == TargetKind::Plain) {
                statement.target = TargetKind::StructureMember;
            }
        } else if (reader.at('[') && !path.segments.back().indexed) {
            reader.advance(1);
            if (!reader.indices(path.segments.back(), path, readIndices)) {
                return false;
            }
            if (statement.target == TargetKind::Plain) {
                statement.target = TargetKind::ArrayElement;
            }
        } else {
            break;
        }
        statement.targetEnd = reader.position();
    }
    if (!reader.atAssign()) {
        return false;
    }
    reader.advance(2);
    if (!reader.value(statement.valueBegin, statement.valueEnd)) {
        return false;
    }
    statement.end = reader.position() + 1;
    return true;
}

} // namespace datablock
