// The character rules of S7 source text, in one place: what a blank is, which bytes make up
// a name, and how letter case is ignored. All syntax is ASCII; every other byte is text.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace datablock::ascii {

namespace detail {

enum ByteClass : unsigned char { Other = 0, Blank = 1, NameByte = 2 };

constexpr std::array<unsigned char, 256> byteClasses = [] {
    std::array<unsigned char, 256> classes{};
    // A carriage return is a blank, so a CRLF line reads like an LF line.
    for (int c : {' ', '\t', '\r', '\f', '\v'}) {
        classes[c] = Blank;
    }
    // Non-ASCII bytes count as letters, so a name written with umlauts stays one word.
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c >= 0x80) {
            classes[c] = NameByte;
        }
    }
    return classes;
}();

} // namespace detail

// A blank separates tokens: space, tab, carriage return, form feed, vertical tab.
constexpr bool isBlank(char c) {
    return detail::byteClasses[static_cast<unsigned char>(c)] == detail::Blank;
}

// A byte of an identifier, keyword or number.
constexpr bool isNameByte(char c) {
    return detail::byteClasses[static_cast<unsigned char>(c)] == detail::NameByte;
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// S7 ignores the case of ASCII letters in keywords and names; other bytes compare exactly.
constexpr char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr bool containsIgnoringCase(std::string_view text, std::string_view part) {
    for (std::size_t i = 0; part.size() <= text.size() && i <= text.size() - part.size(); ++i) {
        if (equalsIgnoringCase(text.substr(i, part.size()), part)) {
            return true;
        }
    }
    return false;
}

// Where the run of blanks, or of name bytes, that starts at `i` ends.
constexpr std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return i;
}

constexpr std::size_t skipName(std::string_view text, std::size_t i) {
    while (i < text.size() && isNameByte(text[i])) {
        ++i;
    }
    return i;
}

// Whether the text holds nothing but blanks and line breaks: a text with no data block to
// look for.
constexpr bool onlyBlanksAndLineBreaks(std::string_view text) {
    for (char c : text) {
        if (c != '\n' && !isBlank(c)) {
            return false;
        }
    }
    return true;
}

} // namespace datablock::ascii
