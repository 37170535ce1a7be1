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

Keyword keywordOf(std::string_view word) {
    if (word.size() < 2 || word.size() > longestKeyword) {
        return Keyword::None;
    }
    const char first = foldCase(word[0]);
    if (first < 'a' || first > 'z') {
        return Keyword::None;
    }
    const Candidates& entry = candidates[word.size()][first - 'a'];
    for (std::uint8_t i = 0; i < entry.count; ++i) {
        const KeywordText& keyword = keywordTexts[entry.index[i]];
        if (equalsIgnoringCase(word, keyword.text)) {
            return keyword.keyword;
        }
    }
    return Keyword::None;
}

bool isElementaryType(std::string_view word) {
    // Sorted out by length and first letter first: nearly every declaration asks.
    const auto is = [word](std::string_view type) { return equalsIgnoringCase(word, type); };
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
        return is("TIME_OF_DAY");
    case 13:
        return is("DATE_AND_TIME");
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
