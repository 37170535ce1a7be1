#include "literal.h"

#include "ascii.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace datablock {

namespace {

using ascii::equalsIgnoringCase;

std::string_view trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && ascii::isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && (ascii::isBlank(text[end - 1]) || text[end - 1] == '\r')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// What a literal is, before it meets a type.
enum class Kind : std::uint8_t {
    None, // not a literal that can be read
    Integer,
    Real,
    Bool,
    Time,   // T#, TIME#
    S5Time, // S5T#, S5TIME#
    Date,
    TimeOfDay,
    DateAndTime,
    Text,
};

struct Literal {
    Kind kind = Kind::None;
    bool based = false; // 2#, 8#, 16#, a byte list or BCD: a bit pattern, not a signed number
    bool beyondPrefix = false; // more than its prefix holds: B#16#1FF, C#1000, a byte of 256
    bool negative = false;     // Integer: a decimal with a minus sign
    std::uint64_t magnitude = 0;
    double real = 0;
    std::int64_t number = 0; // durations and times of day in ms, dates in days
    bool wholeMs = true;
    bool rangeError = false; // a date beyond what the two-digit years reach, a huge duration
    std::string text;
};

constexpr std::uint64_t magnitudeLimit = std::uint64_t{1} << 62;

int digitValue(char c) {
    if (ascii::isDigit(c)) {
        return c - '0';
    }
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 99;
}

// Digits of `base`, underscores allowed between them; false on anything else or on overflow.
bool readDigits(std::string_view text, unsigned base, std::uint64_t& value) {
    value = 0;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_' && any && i + 1 < text.size()) {
            continue;
        }
        const int digit = digitValue(c);
        if (digit >= static_cast<int>(base)) {
            return false;
        }
        value = value * base + static_cast<unsigned>(digit);
        if (value >= magnitudeLimit) {
            return false;
        }
        any = true;
    }
    return any;
}

// "16#FF", "2#0000_1111", "8#17", or a decimal with an optional sign.
bool readInteger(std::string_view text, Literal& literal) {
    literal.kind = Kind::Integer;
    const std::size_t hash = text.find('#');
    if (hash != std::string_view::npos) {
        const std::string_view base = text.substr(0, hash);
        const unsigned radix = base == "16" ? 16 : base == "8" ? 8 : base == "2" ? 2 : 0;
        literal.based = true;
        return radix != 0 && readDigits(text.substr(hash + 1), radix, literal.magnitude);
    }
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        literal.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    return readDigits(text, 10, literal.magnitude);
}

// B#(1, 2) or B#(1, 2, 3, 4): the bytes of a WORD or DWORD, the first the highest.
bool readByteList(std::string_view text, Literal& literal) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
        return false;
    }
    text = text.substr(1, text.size() - 2);
    unsigned count = 0;
    literal.kind = Kind::Integer;
    literal.based = true;
    for (;;) {
        const std::size_t comma = text.find(',');
        Literal byte;
        if (!readInteger(trimmed(text.substr(0, comma)), byte) || byte.negative) {
            return false;
        }
        literal.beyondPrefix = literal.beyondPrefix || byte.magnitude > 255;
        literal.magnitude = (literal.magnitude << 8) | (byte.magnitude & 0xFF);
        ++count;
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return count == 2 || count == 4;
}

// C#123: a counter value in BCD, three digits.
bool readBcd(std::string_view text, Literal& literal) {
    literal.kind = Kind::Integer;
    literal.based = true;
    std::uint64_t decimal = 0;
    if (!readDigits(text, 10, decimal)) {
        return false;
    }
    literal.beyondPrefix = decimal > 999;
    literal.magnitude = (decimal / 100 % 10) << 8 | (decimal / 10 % 10) << 4 | (decimal % 10);
    return true;
}

// Whether a REAL's digits, "1.0e-400" or "0.000...1", that a double cannot hold are too
// small for it rather than too large: the power of ten of their first significant digit is
// negative.
bool belowDouble(std::string_view digits) {
    const std::size_t e = digits.find_first_of("eE");
    const std::string_view mantissa = digits.substr(0, e);
    std::int64_t power = 0;
    if (e != std::string_view::npos) {
        std::string_view exponent = digits.substr(e + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
            exponent.remove_prefix(1);
        }
        for (char c : exponent) {
            power = std::min<std::int64_t>(power * 10 + (c - '0'), 1'000'000'000);
        }
        power = negative ? -power : power;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return true; // all zeros: nothing to be too large
    }
    power += first < point ? static_cast<std::int64_t>(point - first) - 1
                           : -static_cast<std::int64_t>(first - point);
    return power < 0;
}

bool readReal(std::string_view text, Literal& literal) {
    // Digits, a point with digits after it or an exponent: a REAL, not an integer.
    std::string digits;
    bool point = false;
    bool exponent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_') {
            continue;
        }
        if (c == '.') {
            point = true;
        } else if (c == 'e' || c == 'E') {
            exponent = true;
        } else if (!ascii::isDigit(c) && c != '-' && c != '+') {
            return false;
        }
        digits += c;
    }
    if (!point && !exponent) {
        return false;
    }
    const char* first = digits.data();
    if (!digits.empty() && digits[0] == '+') {
        ++first; // from_chars takes no plus sign
    }
    const char* last = digits.data() + digits.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return false;
    }
    // Beyond a double either way: one too large is beyond any REAL, one too small rounds to
    // zero as it would in a REAL. from_chars leaves `value` as it was, zero, for both.
    if (error == std::errc::result_out_of_range && !belowDouble(digits)) {
        value = digits[0] == '-' ? -std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::infinity();
    }
    // The digits of a point must stand on both sides of it, as S7 writes REALs.
    const std::size_t dot = digits.find('.');
    if (dot != std::string::npos &&
        (dot == 0 || !ascii::isDigit(digits[dot - 1]) || dot + 1 >= digits.size() ||
         !ascii::isDigit(digits[dot + 1]))) {
        return false;
    }
    literal.kind = Kind::Real;
    literal.real = value;
    return true;
}

// "1D2H3M4S5MS", "2.5S", "-5S": the parts in falling order, a fraction only in the last.
bool readDuration(std::string_view text, Literal& literal) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    constexpr std::int64_t unitMicros[] = {86'400'000'000, 3'600'000'000, 60'000'000, 1'000'000,
                                           1'000};
    int lastUnit = -1;
    bool fractionSeen = false;
    std::int64_t micros = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '_' && lastUnit >= 0) {
            ++i;
            continue;
        }
        if (fractionSeen) {
            return false;
        }
        std::uint64_t whole = 0;
        std::uint64_t fraction = 0;
        std::uint64_t scale = 1;
        bool any = false;
        for (; i < text.size() && ascii::isDigit(text[i]); ++i) {
            whole = whole * 10 + static_cast<unsigned>(text[i] - '0');
            any = true;
            if (whole > 1'000'000'000'000ull) {
                literal.rangeError = true;
                whole = 1'000'000'000'000ull;
            }
        }
        if (!any) {
            return false;
        }
        if (i < text.size() && text[i] == '.') {
            fractionSeen = true;
            ++i;
            bool digits = false;
            for (; i < text.size() && ascii::isDigit(text[i]); ++i) {
                if (scale < 1'000'000'000) {
                    fraction = fraction * 10 + static_cast<unsigned>(text[i] - '0');
                    scale *= 10;
                }
                digits = true;
            }
            if (!digits) {
                return false;
            }
        }
        int unit = -1;
        if (i + 1 < text.size() && (text[i] | 0x20) == 'm' && (text[i + 1] | 0x20) == 's') {
            unit = 4;
            i += 2;
        } else if (i < text.size()) {
            switch (text[i] | 0x20) {
            case 'd':
                unit = 0;
                break;
            case 'h':
                unit = 1;
                break;
            case 'm':
                unit = 2;
                break;
            case 's':
                unit = 3;
                break;
            default:
                return false;
            }
            ++i;
        }
        if (unit <= lastUnit) {
            return false;
        }
        lastUnit = unit;
        const std::int64_t perUnit = unitMicros[unit];
        const std::int64_t fractionMicros =
            static_cast<std::int64_t>(fraction) * perUnit / static_cast<std::int64_t>(scale);
        if (static_cast<std::int64_t>(fraction) * perUnit % static_cast<std::int64_t>(scale) != 0) {
            literal.wholeMs = false;
        }
        if (whole >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 4 / perUnit)) {
            literal.rangeError = true;
            whole = 0;
        }
        micros += static_cast<std::int64_t>(whole) * perUnit + fractionMicros;
        if (micros > std::numeric_limits<std::int64_t>::max() / 4) {
            literal.rangeError = true;
            micros = 0;
        }
    }
    if (lastUnit < 0) {
        return false;
    }
    literal.wholeMs = literal.wholeMs && micros % 1000 == 0;
    literal.number = (negative ? -micros : micros) / 1000;
    return true;
}

// Days from 1990-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysSince1990(std::int64_t year, unsigned month, unsigned day) {
    // The civil-from-days count of Howard Hinnant's date algorithms.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 - 7305;
}

bool isLeap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A field of digits between separators; false when empty or not digits.
bool readField(std::string_view& text, char separator, std::uint64_t& value, std::size_t& digits) {
    const std::size_t end = separator == '\0' ? text.size() : text.find(separator);
    const std::string_view field = text.substr(0, end);
    digits = field.size();
    if (field.empty() || field.size() > 9) {
        return false;
    }
    value = 0;
    for (char c : field) {
        if (!ascii::isDigit(c)) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return end != std::string_view::npos || separator == '\0';
}

// "2026-1-1", or "26-1-1" with STEP 7's two-digit years: 90 to 99 are 1990 to 1999, 00 to 89
// are 2000 to 2089. `last`: the date is all of `text`.
bool readDate(std::string_view& text, bool last, std::int64_t& days) {
    std::uint64_t year = 0;
    std::uint64_t month = 0;
    std::uint64_t day = 0;
    std::size_t yearDigits = 0;
    std::size_t digits = 0;
    if (!readField(text, '-', year, yearDigits) || !readField(text, '-', month, digits) ||
        !readField(text, last ? '\0' : '-', day, digits)) {
        return false;
    }
    if (yearDigits <= 2) {
        year += year >= 90 ? 1900 : 2000;
    } else if (yearDigits != 4) {
        return false;
    }
    constexpr unsigned monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    const unsigned inMonth = monthDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    if (day > inMonth) {
        return false;
    }
    days = daysSince1990(static_cast<std::int64_t>(year), static_cast<unsigned>(month),
                         static_cast<unsigned>(day));
    return true;
}

// "14:3:27.250": hours, minutes, seconds and a fraction of a second.
bool readTimeOfDay(std::string_view text, Literal& literal) {
    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
    std::uint64_t seconds = 0;
    std::size_t digits = 0;
    if (!readField(text, ':', hours, digits) || !readField(text, ':', minutes, digits)) {
        return false;
    }
    const std::size_t dot = text.find('.');
    std::string_view secondsText = text.substr(0, dot);
    if (!readField(secondsText, '\0', seconds, digits)) {
        return false;
    }
    std::uint64_t fraction = 0;
    std::uint64_t scale = 1;
    if (dot != std::string_view::npos) {
        const std::string_view fractionText = text.substr(dot + 1);
        if (fractionText.empty()) {
            return false;
        }
        for (char c : fractionText) {
            if (!ascii::isDigit(c)) {
                return false;
            }
            if (scale < 1'000'000'000) {
                fraction = fraction * 10 + static_cast<unsigned>(c - '0');
                scale *= 10;
            } else if (c != '0') {
                literal.wholeMs = false;
            }
        }
    }
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return false;
    }
    if (fraction * 1000 % scale != 0) {
        literal.wholeMs = false;
    }
    literal.number = static_cast<std::int64_t>(((hours * 60 + minutes) * 60 + seconds) * 1000 +
                                               fraction * 1000 / scale);
    return true;
}

// '...' with its $ escapes read: $$, $', $L, $N (CR LF), $P, $R, $T and $hh, in any case.
bool readText(std::string_view text, Literal& literal) {
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') {
        return false;
    }
    text = text.substr(1, text.size() - 2);
    literal.kind = Kind::Text;
    std::string& out = literal.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            return false; // a quote that would have ended it
        }
        if (c != '$') {
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            return false;
        }
        if (text[i] == '$' || text[i] == '\'') {
            out += text[i];
            continue;
        }
        switch (text[i] | 0x20) {
        case 'l':
            out += '\n';
            continue;
        case 'n':
            out += "\r\n";
            continue;
        case 'p':
            out += '\f';
            continue;
        case 'r':
            out += '\r';
            continue;
        case 't':
            out += '\t';
            continue;
        default:
            break;
        }
        if (i + 1 < text.size() && digitValue(text[i]) < 16 && digitValue(text[i + 1]) < 16) {
            out += static_cast<char>(digitValue(text[i]) * 16 + digitValue(text[i + 1]));
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// The prefix of a typed literal, `W#16#...` or `TOD#...`, and what it makes of the rest.
enum class Prefix : std::uint8_t {
    None,
    Byte,  // B#16#.., BYTE#
    Word,  // W#, WORD#
    DWord, // DW#, DWORD#
    Int,   // INT#
    DInt,  // L#, DINT#
    Bcd,   // C#
    Real,
    Bool,
    Time,
    S5Time,
    Date,
    TimeOfDay,
    DateAndTime,
    Char,
    String,
};

Prefix prefixOf(std::string_view word) {
    struct Entry {
        std::string_view text;
        Prefix prefix;
    };
    static constexpr Entry entries[] = {
        {"B", Prefix::Byte},         {"BYTE", Prefix::Byte},
        {"W", Prefix::Word},         {"WORD", Prefix::Word},
        {"DW", Prefix::DWord},       {"DWORD", Prefix::DWord},
        {"INT", Prefix::Int},        {"L", Prefix::DInt},
        {"DINT", Prefix::DInt},      {"C", Prefix::Bcd},
        {"REAL", Prefix::Real},      {"BOOL", Prefix::Bool},
        {"T", Prefix::Time},         {"TIME", Prefix::Time},
        {"S5T", Prefix::S5Time},     {"S5TIME", Prefix::S5Time},
        {"D", Prefix::Date},         {"DATE", Prefix::Date},
        {"TOD", Prefix::TimeOfDay},  {"TIME_OF_DAY", Prefix::TimeOfDay},
        {"DT", Prefix::DateAndTime}, {"DATE_AND_TIME", Prefix::DateAndTime},
        {"CHAR", Prefix::Char},      {"STRING", Prefix::String},
    };
    // Most literals have no prefix, or one of the first few: sorted out by size and first
    // letter before the letters are compared.
    for (const Entry& entry : entries) {
        if (entry.text.size() == word.size() && (entry.text[0] | 0x20) == (word[0] | 0x20) &&
            equalsIgnoringCase(word, entry.text)) {
            return entry.prefix;
        }
    }
    return Prefix::None;
}

unsigned prefixWidth(Prefix prefix) {
    switch (prefix) {
    case Prefix::Byte:
        return 8;
    case Prefix::Word:
    case Prefix::Int:
    case Prefix::Bcd:
        return 16;
    case Prefix::DWord:
    case Prefix::DInt:
        return 32;
    default:
        return 0;
    }
}

bool readUnprefixed(std::string_view text, Literal& literal) {
    if (equalsIgnoringCase(text, "TRUE") || equalsIgnoringCase(text, "FALSE")) {
        literal.kind = Kind::Bool;
        literal.magnitude = equalsIgnoringCase(text, "TRUE") ? 1 : 0;
        return true;
    }
    if (!text.empty() && text.front() == '\'') {
        return readText(text, literal);
    }
    if (readReal(text, literal)) {
        return true;
    }
    literal = Literal{};
    return readInteger(text, literal);
}

Literal readLiteral(std::string_view text) {
    Literal literal;
    if (!text.empty() && text.front() == '\'') {
        if (!readText(text, literal)) {
            literal.kind = Kind::None;
        }
        return literal;
    }
    const std::size_t hash = text.find('#');
    const Prefix prefix = hash != std::string_view::npos && hash > 0 && !ascii::isDigit(text[0])
                              ? prefixOf(text.substr(0, hash))
                              : Prefix::None;
    const std::string_view rest = prefix == Prefix::None ? text : text.substr(hash + 1);
    bool ok = false;
    switch (prefix) {
    case Prefix::None:
        ok = hash == std::string_view::npos || ascii::isDigit(text[0])
                 ? readUnprefixed(text, literal)
                 : false;
        break;
    case Prefix::Byte:
    case Prefix::Word:
    case Prefix::DWord:
    case Prefix::Int:
    case Prefix::DInt:
        if (prefix == Prefix::Byte && !rest.empty() && rest.front() == '(') {
            ok = readByteList(rest, literal);
            break;
        }
        ok = readInteger(rest, literal);
        if (ok && literal.based && prefixWidth(prefix) < 64 &&
            literal.magnitude >> prefixWidth(prefix) != 0) {
            literal.beyondPrefix = true;
        }
        break;
    case Prefix::Bcd:
        ok = readBcd(rest, literal);
        break;
    case Prefix::Real:
        ok = readReal(rest, literal);
        if (!ok) {
            literal = Literal{};
            ok = readInteger(rest, literal) && !literal.based;
            literal.kind = Kind::Real;
            literal.real = literal.negative ? -static_cast<double>(literal.magnitude)
                                            : static_cast<double>(literal.magnitude);
        }
        break;
    case Prefix::Bool:
        ok = readUnprefixed(rest, literal) &&
             (literal.kind == Kind::Bool || literal.kind == Kind::Integer);
        break;
    case Prefix::Time:
    case Prefix::S5Time:
        literal.kind = prefix == Prefix::Time ? Kind::Time : Kind::S5Time;
        ok = readDuration(rest, literal);
        break;
    case Prefix::Date: {
        literal.kind = Kind::Date;
        std::string_view date = rest;
        ok = readDate(date, true, literal.number);
        break;
    }
    case Prefix::TimeOfDay:
        literal.kind = Kind::TimeOfDay;
        ok = readTimeOfDay(rest, literal);
        break;
    case Prefix::DateAndTime: {
        literal.kind = Kind::DateAndTime;
        std::string_view dateTime = rest;
        std::int64_t days = 0;
        ok = readDate(dateTime, false, days) && readTimeOfDay(dateTime, literal);
        literal.rangeError = days >= 36525; // 2090-01-01 and later
        literal.number += days * 86'400'000;
        break;
    }
    case Prefix::Char:
    case Prefix::String:
        ok = readText(rest, literal);
        break;
    }
    if (!ok) {
        literal.kind = Kind::None;
    }
    return literal;
}

TypedValue wrongKind() {
    TypedValue value;
    value.fit = ValueFit::WrongKind;
    return value;
}

// An integer literal for an integer type of `width` bits: a decimal by its value, a bit
// pattern (16#, W#16#, B#(..)) by the bits the type holds.
TypedValue integerValue(const Literal& literal, unsigned width, bool isSigned) {
    TypedValue value;
    value.readable = true;
    const std::uint64_t span = std::uint64_t{1} << width;
    if (literal.based) {
        value.number = static_cast<std::int64_t>(literal.magnitude);
        if (literal.magnitude >= span || literal.beyondPrefix) {
            value.fit = ValueFit::OutOfRange;
        } else if (isSigned && literal.magnitude >= span / 2) {
            value.number -= static_cast<std::int64_t>(span);
        }
        return value;
    }
    value.number = literal.negative ? -static_cast<std::int64_t>(literal.magnitude)
                                    : static_cast<std::int64_t>(literal.magnitude);
    const std::int64_t low = isSigned ? -static_cast<std::int64_t>(span / 2) : 0;
    const std::int64_t high =
        isSigned ? static_cast<std::int64_t>(span / 2) - 1 : static_cast<std::int64_t>(span - 1);
    if (value.number < low || value.number > high || literal.beyondPrefix) {
        value.fit = ValueFit::OutOfRange;
    }
    return value;
}

TypedValue timeValue(const Literal& literal, std::int64_t low, std::int64_t high) {
    TypedValue value;
    value.readable = true;
    value.number = literal.number;
    value.wholeMs = literal.wholeMs;
    if (literal.rangeError || !literal.wholeMs || value.number < low || value.number > high) {
        value.fit = ValueFit::OutOfRange;
    }
    return value;
}

// A duration too long to count in microseconds lost its value while it was read: it fits no
// type, and only its text tells it from another.
TypedValue durationValue(const Literal& literal, std::int64_t low, std::int64_t high) {
    TypedValue value = timeValue(literal, low, high);
    value.readable = !literal.rangeError;
    return value;
}

} // namespace

DeclaredType declaredType(std::string_view text) {
    text = trimmed(text);
    DeclaredType type;
    const std::size_t wordEnd = ascii::skipName(text, 0);
    const std::string_view word = text.substr(0, wordEnd);
    if (equalsIgnoringCase(word, "STRING")) {
        type.type = ValueType::String;
        const std::size_t open = text.find('[');
        const std::size_t close = text.find(']');
        if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
            std::uint64_t length = 0;
            if (readDigits(trimmed(text.substr(open + 1, close - open - 1)), 10, length) &&
                length <= UINT32_MAX) {
                type.maxLength = static_cast<std::uint32_t>(length);
            }
        }
        return type;
    }
    if (wordEnd != text.size()) {
        return type;
    }
    struct Entry {
        std::string_view text;
        ValueType type;
    };
    static constexpr Entry entries[] = {
        {"BOOL", ValueType::Bool},
        {"BYTE", ValueType::Byte},
        {"WORD", ValueType::Word},
        {"DWORD", ValueType::DWord},
        {"INT", ValueType::Int},
        {"DINT", ValueType::DInt},
        {"REAL", ValueType::Real},
        {"S5TIME", ValueType::S5Time},
        {"TIME", ValueType::Time},
        {"DATE", ValueType::Date},
        {"TIME_OF_DAY", ValueType::TimeOfDay},
        {"TOD", ValueType::TimeOfDay},
        {"DATE_AND_TIME", ValueType::DateAndTime},
        {"DT", ValueType::DateAndTime},
        {"CHAR", ValueType::Char},
    };
    for (const Entry& entry : entries) {
        if (entry.text.size() == word.size() && (entry.text[0] | 0x20) == (word[0] | 0x20) &&
            equalsIgnoringCase(word, entry.text)) {
            type.type = entry.type;
            break;
        }
    }
    return type;
}

TypedValue readValue(const DeclaredType& type, std::string_view text) {
    const Literal literal = readLiteral(trimmed(text));
    if (literal.kind == Kind::None || type.type == ValueType::Unknown) {
        return {};
    }
    switch (type.type) {
    case ValueType::Bool:
        if (literal.kind == Kind::Bool) {
            TypedValue value;
            value.readable = true;
            value.number = static_cast<std::int64_t>(literal.magnitude);
            return value;
        }
        if (literal.kind == Kind::Integer) {
            TypedValue value = integerValue(literal, 1, false);
            return value;
        }
        return wrongKind();
    case ValueType::Byte:
    case ValueType::Word:
    case ValueType::DWord:
    case ValueType::Int:
    case ValueType::DInt: {
        if (literal.kind != Kind::Integer) {
            return wrongKind();
        }
        const unsigned width = type.type == ValueType::Byte                                  ? 8
                               : type.type == ValueType::Word || type.type == ValueType::Int ? 16
                                                                                             : 32;
        return integerValue(literal, width,
                            type.type == ValueType::Int || type.type == ValueType::DInt);
    }
    case ValueType::Real: {
        if (literal.kind != Kind::Real && (literal.kind != Kind::Integer || literal.based)) {
            return wrongKind();
        }
        TypedValue value;
        value.readable = true;
        value.real = literal.kind == Kind::Real ? literal.real
                     : literal.negative         ? -static_cast<double>(literal.magnitude)
                                                : static_cast<double>(literal.magnitude);
        if (!(std::fabs(value.real) <= std::numeric_limits<float>::max())) {
            value.fit = ValueFit::OutOfRange;
        }
        return value;
    }
    case ValueType::Time:
        return literal.kind == Kind::Time
                   ? durationValue(literal, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max())
                   : wrongKind();
    case ValueType::S5Time:
        // At most 999 of the coarsest time base, 10 s: 2H46M30S.
        return literal.kind == Kind::S5Time ? durationValue(literal, 0, 9'990'000) : wrongKind();
    case ValueType::Date: {
        if (literal.kind != Kind::Date) {
            return wrongKind();
        }
        // D#1990-1-1 to D#2168-12-31
        return timeValue(literal, 0, daysSince1990(2168, 12, 31));
    }
    case ValueType::TimeOfDay:
        return literal.kind == Kind::TimeOfDay ? timeValue(literal, 0, 86'399'999) : wrongKind();
    case ValueType::DateAndTime:
        // DT#1990-1-1-0:0:0.0 to DT#2089-12-31-23:59:59.999
        return literal.kind == Kind::DateAndTime
                   ? timeValue(literal, 0, std::int64_t{36525} * 86'400'000 - 1)
                   : wrongKind();
    case ValueType::Char:
    case ValueType::String: {
        if (literal.kind != Kind::Text) {
            return wrongKind();
        }
        TypedValue value;
        value.readable = true;
        value.text = literal.text;
        const std::size_t limit = type.type == ValueType::Char ? 1 : type.maxLength;
        if (value.text.size() > limit) {
            value.fit = ValueFit::TooLong;
        } else if (type.type == ValueType::Char && value.text.empty()) {
            value.fit = ValueFit::OutOfRange;
        }
        return value;
    }
    case ValueType::Unknown:
        break;
    }
    return {};
}

std::string_view defaultLiteral(ValueType type) {
    switch (type) {
    case ValueType::Bool:
        return "FALSE";
    case ValueType::Byte:
        return "B#16#0";
    case ValueType::Word:
        return "W#16#0";
    case ValueType::DWord:
        return "DW#16#0";
    case ValueType::Int:
        return "0";
    case ValueType::DInt:
        return "L#0";
    case ValueType::Real:
        return "0.0";
    case ValueType::S5Time:
        return "S5T#0MS";
    case ValueType::Time:
        return "T#0MS";
    case ValueType::Date:
        return "D#1990-1-1";
    case ValueType::TimeOfDay:
        return "TOD#0:0:0.0";
    case ValueType::DateAndTime:
        return "DT#90-1-1-0:0:0.0";
    case ValueType::Char:
        return "' '";
    case ValueType::String:
        return "''";
    case ValueType::Unknown:
        break;
    }
    return {};
}

bool sameValue(ValueType type, const TypedValue& a, const TypedValue& b) {
    switch (type) {
    case ValueType::Real: {
        constexpr double largest = std::numeric_limits<float>::max();
        if (std::fabs(a.real) <= largest && std::fabs(b.real) <= largest) {
            return static_cast<float>(a.real) == static_cast<float>(b.real);
        }
        return a.real == b.real;
    }
    case ValueType::Char:
    case ValueType::String:
        return a.text == b.text;
    default:
        return a.number == b.number && a.wholeMs == b.wholeMs;
    }
}

} // namespace datablock
