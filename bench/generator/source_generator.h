// Realistic S7 data block sources of any size, for benchmarks and fuzz seeds.
//
// The text looks like a project export: many data blocks with every elementary type and
// STRING, arrays assigned element by element, nested structures, UDT members, initial values
// already in the declarations, long comments and non-ASCII text (Windows-1252 and UTF-8),
// with instance blocks, function blocks, UDTs and comments between them. The same options
// always give the same text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sourcegen {

// What to generate.
struct Options {
    std::size_t lines = 1000; // exact number of lines; each one ends with a line break
    std::uint64_t seed = 1;   // the same seed gives the same text
    bool crlf = false;        // end the lines with "\r\n" instead of "\n"

    // Shapes that exports seldom hold and the readers that take the common ones fast must
    // still read as the others do. All off, the text is the export-like one the benchmarks
    // measure; any on, the members' lines are written token by token as these say.
    //
    // Indentation from 0 to 16 blanks, cycling line by line, and 0 to 9 blanks between
    // tokens (a tab at times): every token, and every run of blanks, starts at every offset
    // from its line's start and from the last eight-byte word, also before DATA_BLOCK,
    // BEGIN and END_DATA_BLOCK.
    bool shiftTokens = false;
    // A (* *) comment between any two tokens of a member's declaration or assignment. A
    // declaration with one inside takes no value and is not counted in valuesExpected.
    bool commentsBetweenTokens = false;
    // Member names in quotes, as TIA Portal writes them, at times holding blanks or being a
    // keyword.
    bool quotedNames = false;
    // Member names of every length from 1 to 40 bytes in turn, of letters, digits, "_" and
    // non-ASCII bytes, some the first letters of a keyword: the lengths, and the first eight
    // bytes, that words are looked up by.
    bool namesOfEveryLength = false;
    // Before some assignments, a statement of the same member one byte or token away from
    // the plain form ("1Name := 5;", "Name : 5;", "Name := 5 6;", "Name[1 := 2;", ...) or
    // plain in an unusual way ("Name:= 5;", "Name[-1] := 2;"): where the reader of plain
    // statements must hand over to the token reader, or need not.
    bool nearlyPlainStatements = false;
    // Before some declarations, the declaration of another member one byte or token away from
    // the plain form ("1Name : INT;", "Name : INT 5;", "Name : STRING [8;", ...) or plain in
    // an unusual way ("Name: INT;"), right after a plain one: where the reader of plain
    // declarations must hand over to the token reader, line by line. None of them is assigned.
    bool nearlyPlainDeclarations = false;
    // At times, in place of a value, one its type cannot hold or that cannot be read as a
    // value at all ("70000", "B#16#1FF", "T#25D", "LIMIT", ...), in BEGIN and in the initial
    // values of declarations and arrays: the comparison's counts of values not fitting and
    // not compared, for plain members and for elements.
    bool valuesTheTypesCannotHold = false;
    // Half of the global blocks in TIA Portal's form: VAR ... END_VAR (at times with a ";")
    // and a second VAR RETAIN section, types written as "Int" and "DWord".
    bool tiaSections = false;
};

// A generated text and what processing it must do.
struct Source {
    std::string text;               // the source, `Options::lines` lines
    std::size_t dataBlocks = 0;     // DATA_BLOCK ... END_DATA_BLOCK, instance blocks included
    std::size_t valuesExpected = 0; // declarations that the assignment sections give a value
    // Bytes of the longest DATA_BLOCK ... END_DATA_BLOCK, its last line break included: what
    // a filter that holds one block at a time must hold at least.
    std::size_t largestDataBlock = 0;
    // Bytes of the longest declaration part of a data block, from DATA_BLOCK up to BEGIN:
    // what a filter must hold of a block before its values come.
    std::size_t largestDeclarationPart = 0;
};

// Generates a source as the options say.
Source generate(const Options& options);

// What to generate in the shape of a project export: STEP 7 lists the actual value of every
// member in BEGIN, in declaration order, so nearly every declaration takes a value.
struct ExportOptions {
    std::size_t blocks = 1;            // global data blocks, one after the other
    std::size_t membersPerBlock = 100; // top-level members of each block
    std::uint64_t seed = 1;
    bool crlf = false;
};

// Data blocks whose members are mostly of elementary type or STRING, with some arrays
// (element type on a line of its own) and nested structures; every member, every element
// and every structure member is assigned. `valuesExpected` counts the values taken with
// default options.
Source generateExport(const ExportOptions& options);

} // namespace sourcegen
