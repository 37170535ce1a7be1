// The words of the S7 source language that the block reader acts on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace datablock {

enum class Keyword : std::uint8_t {
    None,
    DataBlock,
    EndDataBlock,
    Struct,
    EndStruct,
    Var,
    EndVar,
    Begin,
    OtherBlock, // FUNCTION_BLOCK, FUNCTION, ORGANIZATION_BLOCK: a data block cannot go on
    Array,
    Of,
    String,
    InstanceOf, // FB, SFB, UDT in a data block's header: its structure is declared elsewhere
    Db,
    VarQualifier, // RETAIN, NON_RETAIN, CONSTANT after VAR
};

struct KeywordText {
    std::string_view text; // in upper case; a word is the keyword in any letter case
    Keyword keyword;
};

// Every keyword and how it is spelled.
inline constexpr KeywordText keywordTexts[] = {
    {"DB", Keyword::Db},
    {"FB", Keyword::InstanceOf},
    {"OF", Keyword::Of},
    {"SFB", Keyword::InstanceOf},
    {"UDT", Keyword::InstanceOf},
    {"VAR", Keyword::Var},
    {"BEGIN", Keyword::Begin},
    {"ARRAY", Keyword::Array},
    {"STRUCT", Keyword::Struct},
    {"STRING", Keyword::String},
    {"RETAIN", Keyword::VarQualifier},
    {"END_VAR", Keyword::EndVar},
    {"FUNCTION", Keyword::OtherBlock},
    {"CONSTANT", Keyword::VarQualifier},
    {"DATA_BLOCK", Keyword::DataBlock},
    {"END_STRUCT", Keyword::EndStruct},
    {"NON_RETAIN", Keyword::VarQualifier},
    {"END_DATA_BLOCK", Keyword::EndDataBlock},
    {"FUNCTION_BLOCK", Keyword::OtherBlock},
    {"ORGANIZATION_BLOCK", Keyword::OtherBlock},
};

// Keywords that, written into a declaration as its value, would open or end a section when
// the output is read again.
constexpr bool isSectionKeyword(Keyword keyword) {
    return keyword == Keyword::Struct || keyword == Keyword::EndStruct || keyword == Keyword::Var ||
           keyword == Keyword::EndVar || keyword == Keyword::Begin;
}

// Keywords no value that is carried can hold: those of the sections, and those that end the
// block or start another, where a value read through tokens stops.
constexpr bool stopsAValue(Keyword keyword) {
    return isSectionKeyword(keyword) || keyword == Keyword::EndDataBlock ||
           keyword == Keyword::DataBlock || keyword == Keyword::OtherBlock;
}

namespace detail {

inline constexpr std::size_t longestKeyword = [] {
    std::size_t longest = 0;
    for (const KeywordText& keyword : keywordTexts) {
        longest = longest < keyword.text.size() ? keyword.text.size() : longest;
    }
    return longest;
}();

// For each length, the first letters of the keywords of that length, a bit for each of
// 'a' to 'z': names are most of the words asked about, and one look tells them out.
inline constexpr auto keywordFirstLetters = [] {
    std::array<std::uint32_t, longestKeyword + 1> letters{};
    for (const KeywordText& keyword : keywordTexts) {
        letters[keyword.text.size()] |= 1u << (keyword.text[0] - 'A');
    }
    return letters;
}();

Keyword lookUpKeyword(std::string_view word);

} // namespace detail

// The keyword a word is, in any letter case; Keyword::None for every other word.
inline Keyword keywordOf(std::string_view word) {
    if (word.size() < 2 || word.size() > detail::longestKeyword) {
        return Keyword::None;
    }
    const unsigned letter = static_cast<unsigned char>(word[0] | 0x20) - unsigned{'a'};
    if (letter >= 26 || ((detail::keywordFirstLetters[word.size()] >> letter) & 1u) == 0) {
        return Keyword::None;
    }
    return detail::lookUpKeyword(word);
}

// Whether a type name is one of the elementary types whose declarations take a value:
// BOOL, BYTE, WORD, DWORD, INT, DINT, REAL, S5TIME, TIME, DATE, TIME_OF_DAY (TOD), CHAR,
// DATE_AND_TIME (DT). STRING, with its optional length, is read on its own.
bool isElementaryType(std::string_view word);

// A header line holds free text after one of these words and "=" or ":",
// e.g. "TITLE = Motor data; (old)".
bool isHeaderLineWord(std::string_view word);

} // namespace datablock
