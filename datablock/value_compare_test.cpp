// The literal pairs of every type and form: equal by what they mean, or not.

#include "value_compare.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datablock {
namespace {

struct Pair {
    const char* type;
    const char* before; // "" for none: the type's default counts
    const char* after;
    bool equal;
};

// Both sides readable as values of the type: the comparison goes by their meaning.
const Pair pairs[] = {
    // BOOL in any letter case
    {"BOOL", "TRUE", "true", true},
    {"BOOL", "False", "FALSE", true},
    {"BOOL", "TRUE", "FALSE", false},
    {"BOOL", "", "FALSE", true},
    {"BOOL", "", "TRUE", false},
    {"BOOL", "BOOL#TRUE", "TRUE", true},
    {"BOOL", "1", "TRUE", true},
    // BYTE, WORD, DWORD across their forms
    {"BYTE", "B#16#0F", "2#0000_1111", true},
    {"BYTE", "B#16#ff", "16#FF", true},
    {"BYTE", "BYTE#16#10", "B#16#10", true},
    {"BYTE", "", "B#16#0", true},
    {"BYTE", "B#16#1", "B#16#2", false},
    {"BYTE", "8#17", "B#16#0F", true},
    {"WORD", "W#16#00FF", "W#16#ff", true},
    {"WORD", "W#16#ff", "16#FF", true},
    {"WORD", "B#(1, 2)", "W#16#0102", true},
    {"WORD", "B#(2, 1)", "W#16#0102", false},
    {"WORD", "WORD#16#A01F", "W#16#a01f", true},
    {"WORD", "2#1010_0000_0001_1111", "W#16#A01F", true},
    {"WORD", "C#123", "W#16#0123", true},
    {"WORD", "", "W#16#0000", true},
    {"WORD", "", "W#16#0001", false},
    {"DWORD", "DW#16#00ABCDEF", "dw#16#abcdef", true},
    {"DWORD", "B#(1, 2, 3, 4)", "DW#16#01020304", true},
    {"DWORD", "16#FFFF_FFFF", "DW#16#FFFFFFFF", true},
    {"DWORD", "DW#16#1", "DW#16#10", false},
    // INT and DINT, decimal and in their other forms
    {"INT", "5", "+5", true},
    {"INT", "-5", "5", false},
    {"INT", "", "0", true},
    {"INT", "1200", "1450", false},
    {"INT", "INT#-1", "W#16#FFFF", true},
    {"INT", "16#7FFF", "32767", true},
    {"INT", "1_000", "1000", true},
    {"DINT", "L#5", "5", true},
    {"DINT", "L#184467", "184467", true},
    {"DINT", "L#-1", "DW#16#FFFF_FFFF", true},
    {"DINT", "DINT#7", "L#7", true},
    {"DINT", "", "L#0", true},
    {"DINT", "L#1", "L#2", false},
    // REAL by its float value
    {"REAL", "1.5", "1.500000e+000", true},
    {"REAL", "9.250000e-001", "0.925", true},
    {"REAL", "", "0.0", true},
    {"REAL", "", "0.000000e+000", true},
    {"REAL", "-0.0", "0.0", true},
    {"REAL", "1.0", "1", true},
    {"REAL", "1.5", "1.6", false},
    {"REAL", "1.234560e+003", "1234.56", true},
    {"REAL", "0.1", "1.000000e-001", true},
    {"REAL", "1.00000001", "1.0", true}, // the same float
    {"REAL", "REAL#2.5", "2.5", true},
    // Too small for a REAL, or even for a double: zero, as a REAL rounds it.
    {"REAL", "1.0e-50", "0.0", true},
    {"REAL", "1.0e-400", "0.0", true},
    {"REAL", "-1.0e-400", "0.000000e+000", true},
    {"REAL", "1000.0e-330", "0.0", true},
    {"REAL", "1.0e-400", "1.0e-45", false}, // the smallest REAL there is
    {"REAL", "-1.0e+400", "1.0e+400", false},
    // An exponent makes a REAL without a point.
    {"REAL", "1e5", "100000.0", true},
    {"REAL", "2.5E+3", "25E2", true},
    {"REAL", "1e5", "1e6", false},
    // TIME and S5TIME by duration
    {"TIME", "T#1M", "T#60S", true},
    {"TIME", "T#60S", "T#60000MS", true},
    {"TIME", "T#1D_2H", "T#26H", true},
    {"TIME", "TIME#2S500MS", "t#2.5s", true},
    {"TIME", "T#2S", "T#2S500MS", false},
    {"TIME", "", "T#0MS", true},
    {"TIME", "", "T#0S", true},
    {"TIME", "T#-5S", "T#-5000MS", true},
    {"TIME", "T#-5S", "T#5S", false},
    {"S5TIME", "S5T#1S", "S5T#1000MS", true},
    {"S5TIME", "S5TIME#2H46M30S", "S5T#9990S", true},
    {"S5TIME", "", "S5T#0MS", true},
    {"S5TIME", "S5T#3S", "S5T#11S300MS", false},
    // DATE, TIME_OF_DAY and DATE_AND_TIME by the moment
    {"DATE", "D#2026-1-1", "D#2026-01-01", true},
    {"DATE", "DATE#2005-2-5", "D#2005-02-05", true},
    {"DATE", "", "D#1990-1-1", true},
    {"DATE", "D#2026-11-30", "D#2026-12-1", false},
    {"DATE", "D#2024-2-29", "D#2024-3-1", false},
    {"TIME_OF_DAY", "TOD#6:0:0.0", "TOD#06:00:00", true},
    {"TIME_OF_DAY", "TOD#12:23:34.450", "TIME_OF_DAY#12:23:34.45", true},
    {"TOD", "", "TOD#0:0:0.0", true},
    {"TOD", "TOD#0:0:0.001", "TOD#0:0:0.0", false},
    {"TOD", "TOD#1:0:0.0000000000", "TOD#1:0:0.0", true}, // zeros past the nanoseconds
    {"TOD", "TOD#1:2:3.0005", "TOD#1:2:3.0", false},      // half a millisecond is not none
    {"DATE_AND_TIME", "DT#26-12-1-14:3:27.250", "DT#2026-12-01-14:03:27.25", true},
    {"DT", "DT#63-2-5-17:0:0.123", "DATE_AND_TIME#2063-2-5-17:0:0.123", true},
    {"DT", "DT#95-1-1-0:0:0.0", "DT#1995-01-01-00:00:00.000", true},
    {"DT", "DT#89-1-1-0:0:0.0", "DT#2089-1-1-0:0:0.0", true},
    {"DT", "", "DT#90-1-1-0:0:0.0", true},
    {"DT", "", "DT#1990-1-1-0:0:0.0", true},
    {"DT", "DT#26-12-1-14:3:27.250", "DT#26-12-1-14:3:27.251", false},
    // CHAR and STRING by their characters once the $ escapes are read
    {"CHAR", "'$41'", "'A'", true},
    {"CHAR", "'a'", "'A'", false},
    {"CHAR", "", "' '", true},
    {"CHAR", "'$''", "''''", false}, // '''' is no literal: compared by text below
    {"CHAR", "'$$'", "'$24'", true},
    {"CHAR", "'$t'", "'$09'", true},
    {"CHAR", "CHAR#'Y'", "'Y'", true},
    {"STRING [16 ]", "'Cartons 40x30'", "'Cartons 40x30'", true},
    {"STRING", "'$41BC'", "'ABC'", true},
    {"STRING", "'a$Lb'", "'a$0Ab'", true},
    {"STRING", "'a$lb'", "'a$Lb'", true},
    {"STRING", "'$R$L'", "'$N'", true},
    {"STRING", "'It$'s'", "'It$27s'", true},
    {"STRING", "", "''", true},
    {"STRING", "", "' '", false},
    {"STRING [24 ]", "'test'", "'Test'", false},
};

TEST(ValueCompare, EveryPairByWhatItMeans) {
    for (const Pair& pair : pairs) {
        const ValueComparison comparison =
            compareValue(declaredType(pair.type), pair.before, pair.after);
        const bool expectCompared = std::string(pair.after) != "''''";
        SCOPED_TRACE(std::string(pair.type) + ": '" + pair.before + "' and '" + pair.after + "'");
        EXPECT_EQ(comparison.compared, expectCompared);
        if (expectCompared) {
            EXPECT_EQ(comparison.changes, !pair.equal);
            // The comparison does not depend on which side is which.
            if (*pair.before != '\0') {
                EXPECT_EQ(compareValue(declaredType(pair.type), pair.after, pair.before).changes,
                          !pair.equal);
            }
        }
    }
}

// A literal that cannot be read counts as changed unless its text is the same.
// Each $ escape of a CHAR or STRING, in either letter case, stands for its characters and
// nothing more: spelt with it or with the characters' hex codes, it is the same value.
TEST(ValueCompare, EachEscapeIsTheCharactersItStandsFor) {
    const struct {
        const char* escape;
        const char* hex; // the same characters by their codes
    } escapes[] = {
        {"$$", "$24"},    {"$'", "$27"}, {"$L", "$0A"}, {"$l", "$0a"}, {"$N", "$0D$0A"},
        {"$n", "$0d$0a"}, {"$P", "$0C"}, {"$p", "$0c"}, {"$R", "$0D"}, {"$r", "$0d"},
        {"$T", "$09"},    {"$t", "$09"}, {"$41", "A"},  {"$7e", "~"},
    };
    for (const auto& e : escapes) {
        SCOPED_TRACE(std::string(e.escape) + " and " + e.hex);
        // Between other characters, where a character too many or too few would show.
        const std::string escaped = std::string("'a") + e.escape + "b'";
        const std::string coded = std::string("'a") + e.hex + "b'";
        const ValueComparison same = compareValue(declaredType("STRING"), escaped, coded);
        EXPECT_TRUE(same.compared);
        EXPECT_FALSE(same.changes);
        const ValueComparison other = compareValue(declaredType("STRING"), escaped, "'ab'");
        EXPECT_TRUE(other.compared);
        EXPECT_TRUE(other.changes);
        // One character a CHAR holds, two (CR LF for $N) a STRING [1] does not.
        const bool oneCharacter =
            std::string_view(e.escape) != "$N" && std::string_view(e.escape) != "$n";
        const std::string alone = std::string("'") + e.escape + "'";
        EXPECT_EQ(compareValue(declaredType("CHAR"), "", alone).fit,
                  oneCharacter ? ValueFit::Fits : ValueFit::TooLong);
        EXPECT_EQ(compareValue(declaredType("STRING [1]"), "", alone).fit,
                  oneCharacter ? ValueFit::Fits : ValueFit::TooLong);
    }
}

TEST(ValueCompare, UnreadableLiteralsCompareByText) {
    const struct {
        const char* type;
        const char* before;
        const char* after;
        bool changes;
    } cases[] = {
        {"INT", "MAX_SPEED", "MAX_SPEED", false},
        {"INT", "MAX_SPEED", "MIN_SPEED", true},
        {"INT", "5", "MAX_SPEED", true},
        {"INT", "", "#5", true},
        {"DATE", "D#2026-2-30", "D#2026-2-30", false}, // no such day
        {"DATE", "D#2026-2-30", "D#2026-3-2", true},
        {"DATE", "D#2026-1-0000000001", "D#2026-1-1", true}, // no field has ten digits
        {"TIME_OF_DAY", "TOD#24:0:0.0", "TOD#0:0:0.0", true},
        {"TIME", "T#1S1M", "T#61S", true}, // parts out of order
        {"TIME", "T#1.S", "T#1S", true},   // a point without the digits of a fraction
        // A number without its unit is no duration, not a number of days.
        {"TIME", "T#5", "T#5D", true},
        {"TIME", "T#-5", "T#-5D", true},
        {"S5TIME", "S5T#5", "S5T#5MS", true},
        {"TIME", "T#5", "T#5", false},
        // Too long to count: two such durations differ unless their texts are the same.
        {"TIME", "", "T#30000000D", true},
        {"TIME", "T#30000000D", "T#30000001D", true},
        {"TIME", "T#30000000D", "T#30000000D", false},
        {"S5TIME", "S5T#0S", "S5T#9999999999999S", true},
        {"STRING", "'abc", "'abc'", true},
        {"STRING", "'a$Qb'", "'a$Qb'", false}, // no such escape
        {"WORD", "B#(1, 2, 3)", "W#16#0102", true},
        // A byte list or a BCD counter with a part that is no number is no value at all, not
        // the value of the parts before it.
        {"WORD", "B#(1, -1)", "W#16#0001", true},
        {"WORD", "B#(1, x)", "W#16#0001", true},
        {"WORD", "C#x", "W#16#0000", true},
        {"S5TIME", "S5T#1S", "T#1S", true}, // a TIME literal for an S5TIME
        {"BOOL", "TRUE", "'TRUE'", true},
        // A time of day without its minutes or seconds is no time, not midnight.
        {"TIME_OF_DAY", "TOD#12", "TOD#0:0:0.0", true},
        {"TIME_OF_DAY", "TOD#12:30", "TOD#12:30:0.0", true},
        {"TOD", "TOD#x:0:0", "TOD#0:0:0", true},
        {"DT", "DT#2026-1-1-12", "DT#2026-1-1-0:0:0.0", true},
        // A REAL with more after its number is no REAL, not the number it starts with.
        {"REAL", "1.5", "1.5.2", true},
        {"REAL", "1e5", "1e5e3", true},
        {"REAL", "2.5", "2.5-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ": '" + c.before + "' and '" + c.after + "'");
        const ValueComparison comparison = compareValue(declaredType(c.type), c.before, c.after);
        EXPECT_FALSE(comparison.compared);
        EXPECT_EQ(comparison.changes, c.changes);
    }
}

// A value its type cannot hold is told, whatever it is compared with.
TEST(ValueCompare, ValuesTheTypeCannotHold) {
    const struct {
        const char* type;
        const char* value;
        ValueFit fit;
    } cases[] = {
        {"INT", "32767", ValueFit::Fits},
        {"INT", "-32768", ValueFit::Fits},
        {"INT", "40000", ValueFit::OutOfRange},
        {"INT", "-32769", ValueFit::OutOfRange},
        {"INT", "1.5", ValueFit::WrongKind},
        {"INT", "T#1S", ValueFit::WrongKind},
        {"INT", "16#1_0000", ValueFit::OutOfRange},
        {"DINT", "L#2147483648", ValueFit::OutOfRange},
        {"DINT", "L#-2147483648", ValueFit::Fits},
        {"BYTE", "B#16#FF", ValueFit::Fits},
        {"BYTE", "256", ValueFit::OutOfRange},
        {"BYTE", "B#16#1FF", ValueFit::OutOfRange},
        {"WORD", "W#16#1_0000", ValueFit::OutOfRange},
        {"WORD", "-1", ValueFit::OutOfRange},
        {"WORD", "B#(1, 256)", ValueFit::OutOfRange},
        {"WORD", "C#1000", ValueFit::OutOfRange},
        {"BOOL", "2", ValueFit::OutOfRange},
        {"BOOL", "1.0", ValueFit::WrongKind},
        {"REAL", "3.402823e+038", ValueFit::Fits},
        {"REAL", "1.0e+039", ValueFit::OutOfRange},
        {"REAL", "1.0e+400", ValueFit::OutOfRange}, // beyond a double too
        {"REAL", "-1.0e+400", ValueFit::OutOfRange},
        {"REAL", "0.0001e+400", ValueFit::OutOfRange},
        {"REAL", "1.0e-400", ValueFit::Fits}, // too small for a double: zero
        {"REAL", "-1.0e-400", ValueFit::Fits},
        {"REAL", "10000.0e-330", ValueFit::Fits},
        {"REAL", "16#FF", ValueFit::WrongKind},
        {"REAL", "'x'", ValueFit::WrongKind},
        {"TIME", "T#24D20H31M23S647MS", ValueFit::Fits},
        {"TIME", "T#24D20H31M23S648MS", ValueFit::OutOfRange},
        {"TIME", "T#-24D20H31M23S648MS", ValueFit::Fits},
        {"TIME", "T#1.5MS", ValueFit::OutOfRange},
        {"TIME", "S5T#1S", ValueFit::WrongKind},
        {"S5TIME", "S5T#2H46M30S", ValueFit::Fits},
        {"S5TIME", "S5T#2H46M31S", ValueFit::OutOfRange},
        {"DATE", "D#2168-12-31", ValueFit::Fits},
        {"DATE", "D#2169-1-1", ValueFit::OutOfRange},
        {"DATE", "D#1989-12-31", ValueFit::OutOfRange},
        {"DT", "DT#89-12-31-23:59:59.999", ValueFit::Fits},
        {"DT", "DT#2090-1-1-0:0:0.0", ValueFit::OutOfRange},
        {"TOD", "TOD#23:59:59.999", ValueFit::Fits},
        {"TOD", "TOD#0:0:0.0000000001", ValueFit::OutOfRange}, // finer than a millisecond
        {"TOD", "TOD#1:2:3.0005", ValueFit::OutOfRange},
        {"TIME", "T#1.0005S", ValueFit::OutOfRange}, // half a millisecond too
        {"TIME", "T#1.001S", ValueFit::Fits},
        {"TOD", "TOD#1:2:3.0010", ValueFit::Fits},
        {"DT", "DT#26-1-1-1:2:3.0005", ValueFit::OutOfRange},
        {"CHAR", "'AB'", ValueFit::TooLong},
        {"CHAR", "'$41'", ValueFit::Fits},
        {"CHAR", "5", ValueFit::WrongKind},
        {"STRING [4 ]", "'abcd'", ValueFit::Fits},
        {"STRING [4 ]", "'abcde'", ValueFit::TooLong},
        {"STRING [4]", "'$41$42$43$44'", ValueFit::Fits}, // four characters, not twelve
        {"STRING", "'x'", ValueFit::Fits},
        {"STRING", "T#1S", ValueFit::WrongKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        EXPECT_EQ(compareValue(declaredType(c.type), "", c.value).fit, c.fit);
    }
    // A REAL whose digits and exponent share out a power of ten beyond a double is told by
    // the value they make together: 1e400 is beyond the range, 1e-400 is zero.
    const std::string zeros1999(1999, '0');
    const std::string zeros2000(2000, '0');
    const std::string zeros2399(2399, '0');
    const std::string zeros2400(2400, '0');
    const struct {
        std::string value;
        ValueFit fit;
    } spread[] = {
        {"0." + zeros1999 + "1e+2400", ValueFit::OutOfRange},
        {"0." + zeros1999 + "1e2400", ValueFit::OutOfRange},
        {"1" + zeros2400 + ".0e-2000", ValueFit::OutOfRange},
        {"-1" + zeros2400 + ".0e-2000", ValueFit::OutOfRange},
        {"1" + zeros2000 + ".0e-2400", ValueFit::Fits},
        {"0." + zeros2399 + "1e+2000", ValueFit::Fits},
    };
    for (const auto& c : spread) {
        SCOPED_TRACE(c.value.substr(0, 8) + "..." + c.value.substr(c.value.size() - 8));
        const ValueComparison comparison = compareValue(declaredType("REAL"), "0.0", c.value);
        EXPECT_EQ(comparison.fit, c.fit);
        EXPECT_EQ(comparison.changes, c.fit != ValueFit::Fits);
    }
    // A STRING without a length holds 254 characters.
    EXPECT_EQ(compareValue(declaredType("STRING"), "", "'" + std::string(254, 'x') + "'").fit,
              ValueFit::Fits);
    EXPECT_EQ(compareValue(declaredType("STRING"), "", "'" + std::string(255, 'x') + "'").fit,
              ValueFit::TooLong);
}

TEST(ValueCompare, InitialListsExpandTheirRepetitions) {
    const struct {
        const char* list;
        std::uint64_t elements;
        bool readable;
        std::vector<std::string_view> expanded;
    } cases[] = {
        {"1, 2, 3", 3, true, {"1", "2", "3"}},
        {"3 (0)", 3, true, {"0", "0", "0"}},
        {"[1, 2(0)]", 3, true, {"1", "0", "0"}},
        {"2(1, 2)", 4, true, {"1", "2", "1", "2"}},
        {"B#(1, 2), W#16#3", 2, true, {"B#(1, 2)", "W#16#3"}},
        {"'a,b', 'c'", 2, true, {"'a,b'", "'c'"}},
        {"1", 4, true, {"1"}}, // the rest at the default
        {"", 4, true, {}},
        {"1, 2, 3", 2, false, {}},
        {"1000000000 (0)", 4, false, {}},
        {"1, , 2", 3, false, {}},
        {" [1, 2(0)]\t", 3, true, {"1", "0", "0"}}, // blanks around it, as written
        {"(1", 3, false, {}},
        {"1), 2", 2, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        std::vector<std::string_view> out;
        EXPECT_EQ(expandInitialList(c.list, c.elements, out), c.readable);
        if (c.readable) {
            EXPECT_EQ(out, c.expanded);
        }
    }
}

} // namespace
} // namespace datablock
