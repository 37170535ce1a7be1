#include "keywords.h"

#include "ascii.h"

#include <algorithm>
#include <array>

namespace datablock {

namespace {

using ascii::equalsIgnoringCase;
using ascii::foldCase;

constexpr std::size_t longestKeyword = [] {
    std::size_t longest = 0;
    for (const KeywordText& keyword : keywordTexts) {
        longest = std::max(longest, keyword.text.size());
    }
    return longest;
}();

// For each length, and each first letter folded to lower case, the keywords to compare
// with: most words are member names, and the two cheap looks sort them out.
struct Candidates {
    std::array<std::uint8_t, 3> index{}; // into keywordTexts
    std::uint8_t count = 0;
};

constexpr auto candidates = [] {
    std::array<std::array<Candidates, 26>, longestKeyword + 1> table{};
    for (std::uint8_t i = 0; i < std::size(keywordTexts); ++i) {
        const std::string_view text = keywordTexts[i].text;
        Candidates& entry = table[text.size()][foldCase(text[0]) - 'a'];
        entry.index[entry.count++] = i;
    }
    return table;
}();

} // namespace

namespace {

// Each keyword's first eight letters, folded, as foldedWordOf() gives them.
constexpr auto keywordWords = [] {
    std::array<std::uint64_t, std::size(keywordTexts)> words{};
    for (std::size_t i = 0; i < std::size(keywordTexts); ++i) {
        words[i] = ascii::foldedWordOf(keywordTexts[i].text);
    }
    return words;
}();

// A word's first eight bytes, folded: one step compares them with a keyword's.
std::uint64_t foldedStart(std::string_view word) {
    return ascii::foldWord(ascii::loadWord(word.data(), word.size()));
}

} // namespace

Keyword detail::lookUpKeyword(std::string_view word) {
    // keywordOf() has made sure of the length and that the first byte is a letter.
    const char first = foldCase(word[0]);
    const Candidates& entry = candidates[word.size()][first - 'a'];
    if (entry.count == 0) {
        return Keyword::None;
    }
    const std::uint64_t start = foldedStart(word);
    for (std::uint8_t i = 0; i < entry.count; ++i) {
        const KeywordText& keyword = keywordTexts[entry.index[i]];
        if (start == keywordWords[entry.index[i]] &&
            (word.size() <= 8 || equalsIgnoringCase(word.substr(8), keyword.text.substr(8)))) {
            return keyword.keyword;
        }
    }
    return Keyword::None;
}

bool isElementaryType(std::string_view word) {
    // Sorted out by length and first letter first: nearly every declaration asks. A type of
    // up to eight letters is one word, folded once.
    if (word.size() < 2 || word.size() > 13) {
        return false;
    }
    const std::uint64_t start = foldedStart(word);
    const auto is = [start](std::string_view type) { return start == ascii::foldedWordOf(type); };
    switch (word.size()) {
    case 2:
        return is("DT");
    case 3:
        return is("INT") || is("TOD");
    case 4:
        switch (foldCase(word[0])) {
        case 'b':
            return is("BOOL") || is("BYTE");
        case 'c':
            return is("CHAR");
        case 'd':
            return is("DINT") || is("DATE");
        case 'r':
            return is("REAL");
        case 't':
            return is("TIME");
        case 'w':
            return is("WORD");
        default:
            return false;
        }
    case 5:
        return is("DWORD");
    case 6:
        return is("S5TIME");
    case 11:
        return equalsIgnoringCase(word, "TIME_OF_DAY");
    case 13:
        return equalsIgnoringCase(word, "DATE_AND_TIME");
    default:
        return false;
    }
}

bool isHeaderLineWord(std::string_view word) {
    return equalsIgnoringCase(word, "TITLE") || equalsIgnoringCase(word, "AUTHOR") ||
           equalsIgnoringCase(word, "FAMILY") || equalsIgnoringCase(word, "NAME") ||
           equalsIgnoringCase(word, "VERSION");
}

} // namespace datablock
