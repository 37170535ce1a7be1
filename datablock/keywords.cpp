#include "keywords.h"

#include "ascii.h"

namespace datablock {

using ascii::equalsIgnoringCase;

Keyword keywordOf(std::string_view word) {
    // Most words are member names: sort them out by length before comparing.
    switch (word.size()) {
    case 2:
        return equalsIgnoringCase(word, "DB")   ? Keyword::Db
               : equalsIgnoringCase(word, "FB") ? Keyword::InstanceOf
               : equalsIgnoringCase(word, "OF") ? Keyword::Of
                                                : Keyword::None;
    case 3:
        return equalsIgnoringCase(word, "SFB") || equalsIgnoringCase(word, "UDT")
                   ? Keyword::InstanceOf
               : equalsIgnoringCase(word, "VAR") ? Keyword::Var
                                                 : Keyword::None;
    case 5:
        return equalsIgnoringCase(word, "BEGIN")   ? Keyword::Begin
               : equalsIgnoringCase(word, "ARRAY") ? Keyword::Array
                                                   : Keyword::None;
    case 6:
        return equalsIgnoringCase(word, "STRUCT")   ? Keyword::Struct
               : equalsIgnoringCase(word, "STRING") ? Keyword::String
               : equalsIgnoringCase(word, "RETAIN") ? Keyword::VarQualifier
                                                    : Keyword::None;
    case 7:
        return equalsIgnoringCase(word, "END_VAR") ? Keyword::EndVar : Keyword::None;
    case 8:
        return equalsIgnoringCase(word, "FUNCTION")   ? Keyword::OtherBlock
               : equalsIgnoringCase(word, "CONSTANT") ? Keyword::VarQualifier
                                                      : Keyword::None;
    case 10:
        return equalsIgnoringCase(word, "DATA_BLOCK")   ? Keyword::DataBlock
               : equalsIgnoringCase(word, "END_STRUCT") ? Keyword::EndStruct
               : equalsIgnoringCase(word, "NON_RETAIN") ? Keyword::VarQualifier
                                                        : Keyword::None;
    case 14:
        return equalsIgnoringCase(word, "END_DATA_BLOCK")   ? Keyword::EndDataBlock
               : equalsIgnoringCase(word, "FUNCTION_BLOCK") ? Keyword::OtherBlock
                                                            : Keyword::None;
    case 18:
        return equalsIgnoringCase(word, "ORGANIZATION_BLOCK") ? Keyword::OtherBlock : Keyword::None;
    default:
        return Keyword::None;
    }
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
