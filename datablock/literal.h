// Reads the literals of the S7 source language by what they mean, so that two spellings of
// one value compare equal: `W#16#00FF` and `16#ff`, `T#1M` and `T#60000MS`, `'$41'` and `'A'`.
#pragma once

#include "datablock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace datablock {

// The types whose declarations take a value.
enum class ValueType : std::uint8_t {
    Bool,
    Byte,
    Word,
    DWord,
    Int,
    DInt,
    Real,
    S5Time,
    Time,
    Date,
    TimeOfDay,
    DateAndTime,
    Char,
    String,
    Unknown,
};

struct DeclaredType {
    ValueType type = ValueType::Unknown;
    std::uint32_t maxLength = 254; // STRING [n]: the characters it holds; 254 without [n]
};

// "INT", "tod", "STRING  [16 ]": the type as written in a declaration, in any letter case.
DeclaredType declaredType(std::string_view text);

// A literal read as a value of a type.
struct TypedValue {
    // The literal was read as a value of the type's kind; its fit may still be OutOfRange or
    // TooLong. False: it could not be read (a WrongKind fit, no literal at all, or a duration
    // too long to count, OutOfRange).
    bool readable = false;
    ValueFit fit = ValueFit::Fits;
    std::int64_t number = 0; // integers, BOOL, durations and times in ms, dates in days
    double real = 0;         // REAL
    std::string text;        // CHAR and STRING: the characters, escapes read
    bool wholeMs = true;     // a duration or time of day falls on a whole millisecond
};

// Reads `literal`, a value as written after ":=", as a value of `type`. Blanks around it are
// read past.
TypedValue readValue(const DeclaredType& type, std::string_view literal);

// What a declaration without an initial value holds: 0, FALSE, 0.0, T#0MS, S5T#0MS,
// D#1990-1-1, TOD#0:0:0.0, DT#90-1-1-0:0:0.0, ' ' for a CHAR (a blank, as STEP 7 declares it),
// '' for a STRING.
std::string_view defaultLiteral(ValueType type);

// Whether two readable values of one type are the same value: REAL by its float value.
bool sameValue(ValueType type, const TypedValue& a, const TypedValue& b);

} // namespace datablock
