// The words of the S7 source language that the block reader acts on.
#pragma once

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

// The keyword a word is, in any letter case; Keyword::None for every other word.
Keyword keywordOf(std::string_view word);

// Whether a type name is one of the elementary types whose declarations take a value:
// BOOL, BYTE, WORD, DWORD, INT, DINT, REAL, S5TIME, TIME, DATE, TIME_OF_DAY (TOD), CHAR,
// DATE_AND_TIME (DT). STRING, with its optional length, is read on its own.
bool isElementaryType(std::string_view word);

// A header line holds free text after one of these words and "=" or ":",
// e.g. "TITLE = Motor data; (old)".
bool isHeaderLineWord(std::string_view word);

} // namespace datablock
