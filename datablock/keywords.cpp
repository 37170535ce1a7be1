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
    static constexpr std::string_view types[] = {
        "BOOL", "BYTE", "WORD", "DWORD",       "INT",  "DINT",          "REAL", "S5TIME",
        "TIME", "DATE", "TOD",  "TIME_OF_DAY", "CHAR", "DATE_AND_TIME", "DT",
    };
    for (std::string_view type : types) {
        if (equalsIgnoringCase(word, type)) {
            return true;
        }
    }
    return false;
}

bool isHeaderLineWord(std::string_view word) {
    return equalsIgnoringCase(word, "TITLE") || equalsIgnoringCase(word, "AUTHOR") ||
           equalsIgnoringCase(word, "FAMILY") || equalsIgnoringCase(word, "NAME") ||
           equalsIgnoringCase(word, "VERSION");
}

} // namespace datablock
