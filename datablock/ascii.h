// The character rules of S7 source text, in one place: what a blank is, which bytes make up
// a name, and how letter case is ignored. All syntax is ASCII; every other byte is text.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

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

// Up to eight bytes from `bytes` as a little-endian number, whatever the machine's byte
// order, the bytes past `count` zero: names and keywords are short, and a word of one is
// looked at in one step.
inline std::uint64_t loadWord(const char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (count >= 8) {
            std::memcpy(&word, bytes, 8);
        } else if (count >= 4) {
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + count - 4, 4);
            word = low | (static_cast<std::uint64_t>(high) << (8 * (count - 4)));
        } else if (count > 0) {
            word = static_cast<unsigned char>(bytes[0]) |
                   static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[count / 2]))
                       << (8 * (count / 2)) |
                   static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[count - 1]))
                       << (8 * (count - 1));
        }
    } else {
        for (std::size_t i = 0; i < count && i < 8; ++i) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
    }
    return word;
}

// foldCase() on all eight bytes of a word at once.
constexpr std::uint64_t foldWord(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low7 = x & (ones * 0x7F);
    const std::uint64_t atLeastA = low7 + ones * (0x80 - 'A');
    const std::uint64_t beyondZ = low7 + ones * (0x80 - 'Z' - 1);
    const std::uint64_t upper = atLeastA & ~beyondZ & ~x & (ones * 0x80);
    return x | (upper >> 2);
}

static_assert(foldWord(0x5A41405B7A61C1ull) == 0x7A61405B7A61C1ull);

// The high bit of each byte of `x` that equals `c`, and nothing else.
constexpr std::uint64_t bytesEqualTo(std::uint64_t x, char c) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t t = x ^ (0x0101010101010101ull * static_cast<unsigned char>(c));
    return ~(((t & low7) + low7) | t | low7);
}

static_assert(bytesEqualTo(0x2020412000002020ull, ' ') == 0x8080008000008080ull);

// The first eight bytes of `text` (fewer, the rest zero) as loadWord() takes them, folded:
// for comparing words with a keyword known when compiling.
constexpr std::uint64_t foldedWordOf(std::string_view text) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(foldCase(text[i])))
                << (8 * i);
    }
    return word;
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (std::is_constant_evaluated()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (foldCase(a[i]) != foldCase(b[i])) {
                return false;
            }
        }
        return true;
    }
    for (std::size_t i = 0; i < a.size(); i += 8) {
        const std::size_t count = a.size() - i;
        if (foldWord(loadWord(a.data() + i, count)) != foldWord(loadWord(b.data() + i, count))) {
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

// The text without the blanks and line breaks at either end.
constexpr std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return isBlank(c) || c == '\n'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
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
