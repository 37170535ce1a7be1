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
