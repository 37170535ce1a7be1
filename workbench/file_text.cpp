#include "file_text.h"

#include "datablock.h"

#include <algorithm>
#include <array>

namespace workbench {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Windows-1252 from 0x80 to 0x9F; the rest of its upper half is Latin-1. The five bytes that
// Windows-1252 leaves unassigned (81, 8D, 8F, 90, 9D) map to the C1 control of that number.
constexpr std::array<char16_t, 32> upperControlRange{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1 when it has none.
int windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads the UTF-8 character at `at`: its code and length, or length 0 when the bytes there
// are not valid UTF-8 (overlong forms, surrogates and codes beyond U+10FFFF included).
struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;
};

Decoded readUtf8(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (at + length > bytes.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    return {code, length};
}

bool validUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Decoded c = readUtf8(bytes, i);
        if (c.length == 0) {
            return false;
        }
        i += c.length;
    }
    return true;
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

Encoding detectEncoding(std::string_view bytes) {
    if (bytes.starts_with(byteOrderMark) && validUtf8(bytes.substr(byteOrderMark.size()))) {
        return Encoding::Utf8WithBom;
    }
    if (!isAscii(bytes) && validUtf8(bytes)) {
        return Encoding::Utf8;
    }
    return Encoding::Windows1252;
}

std::string_view encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf8WithBom:
        return "UTF-8 with BOM";
    case Encoding::Windows1252:
        break;
    }
    return "Windows-1252";
}

bool looksBinary(std::string_view bytes) {
    // Text never holds a NUL; a UTF-16 file holds one in every other byte. Beyond that, a
    // file in which more than one byte in ten is a control other than tab, line feed,
    // carriage return, form feed or Ctrl-Z is no source text.
    std::size_t controls = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0) {
            return true;
        }
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A) {
            ++controls;
        }
    }
    return controls * 10 > bytes.size();
}

std::string decode(std::string_view bytes, Encoding encoding) {
    std::string text;
    if (encoding == Encoding::Windows1252) {
        text.reserve(bytes.size() + bytes.size() / 8);
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                text += c;
            } else {
                appendUtf8(text, b < 0xA0 ? upperControlRange[b - 0x80] : char32_t{b});
            }
        }
        return text;
    }
    if (encoding == Encoding::Utf8WithBom && bytes.starts_with(byteOrderMark)) {
        bytes.remove_prefix(byteOrderMark.size());
    }
    // Bytes that are not valid UTF-8 become U+FFFD (the encoding was chosen by hand).
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Decoded c = readUtf8(bytes, i);
        if (c.length == 0) {
            appendUtf8(text, 0xFFFD);
            ++i;
        } else {
            text.append(bytes.substr(i, c.length));
            i += c.length;
        }
    }
    return text;
}

std::size_t FileText::crLfLines() const {
    return static_cast<std::size_t>(std::count(endings.begin(), endings.end(), LineEnding::CrLf));
}

std::size_t FileText::lfLines() const {
    return endings.size() - crLfLines();
}

LineEnding FileText::usualEnding() const {
    return lfLines() > crLfLines() ? LineEnding::Lf : LineEnding::CrLf;
}

FileText readFileText(std::string_view bytes) {
    return readFileText(bytes, detectEncoding(bytes));
}

FileText readFileText(std::string_view bytes, Encoding encoding) {
    FileText file;
    file.encoding = encoding;
    const std::string decoded = decode(bytes, file.encoding);
    file.text.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const char c = decoded[i];
        if (c == '\r') {
            if (i + 1 < decoded.size() && decoded[i + 1] == '\n') {
                file.endings.push_back(LineEnding::CrLf);
                file.text += '\n';
                ++i;
            } else {
                file.loneCarriageReturns = true;
                file.text += loneCarriageReturnSign;
            }
        } else if (c == '\n') {
            file.endings.push_back(LineEnding::Lf);
            file.text += '\n';
        } else {
            file.text += c;
        }
    }
    return file;
}

std::vector<LineEnding> endingsAfterEdit(std::string_view original,
                                         const std::vector<LineEnding>& endings,
                                         std::string_view edited, LineEnding usual) {
    if (original == edited) {
        return endings;
    }
    const std::vector<std::string_view> before = datablock::splitLines(original);
    const std::vector<std::string_view> after = datablock::splitLines(edited);
    const auto endingOf = [&](std::size_t line) {
        return line < endings.size() ? endings[line] : usual;
    };
    std::vector<LineEnding> result(after.size() - 1, usual);
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    for (std::size_t line = 0; line < head && line < result.size(); ++line) {
        result[line] = endingOf(line);
    }
    // A line of the unchanged end keeps its ending; the last line has none.
    for (std::size_t k = 1; k < tail; ++k) {
        const std::size_t line = after.size() - 1 - k;
        result[line] = endingOf(before.size() - 1 - k);
    }
    // The break before the unchanged end belongs to a changed line: the ending of the line
    // it replaces. After a line of the unchanged start, that line keeps its own.
    if (tail > 0 && after.size() - tail >= head + 1 && before.size() - tail >= 1) {
        result[after.size() - tail - 1] = endingOf(before.size() - tail - 1);
    }
    return result;
}

std::optional<Unencodable> firstUnencodable(std::string_view text, Encoding encoding,
                                            bool loneCarriageReturns) {
    if (encoding != Encoding::Windows1252) {
        return std::nullopt; // UTF-8 holds every character a pane can hold
    }
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < text.size();) {
        Decoded c = readUtf8(text, i);
        if (c.length == 0) {
            c = {0xFFFD, 1};
        }
        const bool loneCarriageReturn =
            loneCarriageReturns && text.substr(i).starts_with(loneCarriageReturnSign);
        if (windows1252Byte(c.code) < 0 && !loneCarriageReturn) {
            return Unencodable{line, column, c.code, std::string(text.substr(i, c.length))};
        }
        if (c.code == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        i += c.length;
    }
    return std::nullopt;
}

std::string encodeFileText(std::string_view text, const std::vector<LineEnding>& endings,
                           LineEnding usual, bool loneCarriageReturns, Encoding encoding) {
    std::string out;
    out.reserve(text.size() + endings.size() + 3);
    if (encoding == Encoding::Utf8WithBom) {
        out += byteOrderMark;
    }
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            const LineEnding ending = line < endings.size() ? endings[line] : usual;
            out += ending == LineEnding::CrLf ? "\r\n" : "\n";
            ++line;
            ++i;
            continue;
        }
        if (loneCarriageReturns && text.substr(i).starts_with(loneCarriageReturnSign)) {
            out += '\r';
            i += loneCarriageReturnSign.size();
            continue;
        }
        if (encoding != Encoding::Windows1252) {
            out += text[i++];
            continue;
        }
        Decoded c = readUtf8(text, i);
        if (c.length == 0) {
            c = {static_cast<unsigned char>(text[i]), 1};
        }
        const int b = windows1252Byte(c.code);
        out += static_cast<char>(b < 0 ? '?' : b);
        i += c.length;
    }
    return out;
}

} // namespace workbench
