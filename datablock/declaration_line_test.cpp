/*
 * Runs a table of declaration lines through withInitialValue and compares each result byte for
 * byte, then feeds the result back in with the same value and expects no change.
 */
#include "declaration_line.h"

#include <gtest/gtest.h>

namespace datablock {
namespace {

// The span of a declaration written as `line`, found by its landmarks: the name starts
// after the indentation, the type ends before " :=" or ";", the ";" is the last one.
DeclarationSpan spanOf(std::string_view line, std::string_view type) {
    DeclarationSpan span;
    span.nameBegin = line.find_first_not_of(" \t");
    // The first match counts, so the type's text must not occur earlier in the line. Only its end
    // matters, which is why "[24 ]" can stand for the whole STRING type. For "A:INT:=0;//x" the
    // span is 0, 5, 9.
    span.typeEnd = line.find(type) + type.size();
    span.semicolonEnd = line.rfind(';') + 1;
    return span;
}

TEST(DeclarationLine, TakesTheValueInTheCanonicalForm) {
    struct Case {
        std::string_view line;
        std::string_view type;
        std::string_view value;
        std::string_view expected;
    };
    const Case cases[] = {
        {"   MyBool : BOOL ;\t//comment MyBool", "BOOL", "TRUE",
         "   MyBool : BOOL := TRUE; \t//comment MyBool"},
        {"   MyString : STRING  [24 ];\t//comment", "[24 ]", "'test string'",
         "   MyString : STRING [24 ] := 'test string'; \t//comment"},
        {"   Speed : INT  := 20;\t//motor speed", "INT", "150",
         "   Speed : INT := 150; \t//motor speed"},
        {"\tA\t:  INT;", "INT", "1", "\tA\t: INT := 1; "},
        {"  A : INT;   \t //x\r", "INT", "-1", "  A : INT := -1; \t //x\r"},
        {"  A { X := 'a  b' }  : INT;", "INT", "2", "  A { X := 'a  b' } : INT := 2; "},
        {"A:INT;", "INT", "1", "A:INT := 1; "},
        {"A:INT:=0;//x", "INT", "12345", "A:INT := 12345; //x"},
    };
    for (const Case& c : cases) {
        std::string once = withInitialValue(c.line, spanOf(c.line, c.type), c.value);
        EXPECT_EQ(once, c.expected);
        // The span is found anew because the offsets move once spaces close up or the value
        // changes length.
        EXPECT_EQ(withInitialValue(once, spanOf(once, c.type), c.value), once)
            << "not a fixed point: " << once;
    }
}

} // namespace
} // namespace datablock
