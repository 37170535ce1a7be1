// The filter's report for every reason an assignment can be kept as declared, with and
// without --verbose, through the built vardimo-cli: --verbose adds one line per kept
// assignment and changes nothing else, neither the processed text nor the summary's counts.

#include "filter_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runFilter;
using testing_support::writeFile;

// One block that keeps an assignment for every reason there is, by default or with --all.
const std::string everyReason = "DATA_BLOCK \"Every reason\"\n"
                                "  STRUCT\n"
                                "   A : INT ;\n"
                                "   T : ARRAY [1..2] OF INT ;\n"
                                "   R : STRUCT\n"
                                "    X : INT ;\n"
                                "   END_STRUCT ;\n"
                                "   Tool : \"UDT_Tool\" ;\n" // 8
                                "   L : INT\n"
                                "   ;\n"
                                "   Dup : INT ;\n" // 11
                                "   DUP : INT ;\n"
                                "   Z : ARRAY [1..2] OF STRUCT\n" // 13
                                "    M : INT ;\n"
                                "   END_STRUCT ;\n"
                                "   U : ARRAY [1..3] OF INT ;\n" // 16
                                "   V : ARRAY [1..N] OF INT ;\n"
                                "   W : ARRAY [2..1] OF INT ;\n"
                                "   K : ARRAY [1..2] OF INT ;\n"
                                "   B : BOOL ;\n" // 20
                                "   S : INT ;\n"
                                "  END_STRUCT ;\n"
                                "BEGIN\n"
                                "   A := 1;\n" // 24
                                "   T[1] := 1;\n"
                                "   R.X := 2;\n"
                                "   Ghost := 3;\n"
                                "   Tool := 4;\n"
                                "   Dup := 5;\n" // 29
                                "   L := 6;\n"
                                "   S := 1\n"
                                "   + 2;\n"
                                "   junk;\n" // 33
                                "   B := 'open;\n"
                                "   T[2] := 3;\n"
                                "   R.Y := 1;\n"
                                "   U[1] := 1;\n"
                                "   T[3] := 1;\n" // 38
                                "   V[1] := 1;\n"
                                "   W[1] := 1;\n"
                                "   Z[1].M := 1;\n"
                                "   Tool.Part := 1;\n"
                                "   K[1] := 1;\n" // 43
                                "   K[2] := 'x\n"
                                "   ;\n"
                                "END_DATA_BLOCK\n";

struct ReportCase {
    const char* what;
    std::vector<std::string> options;
    std::string summary;              // the block's report line
    std::vector<std::string> verbose; // the lines --verbose adds, in order
};

const std::string udt = "declared at line 8 as a type whose values are not carried (a UDT, an FB, "
                        "or beyond the S7-300/400 elementary types and STRING)";

const ReportCase reportCases[] = {
    {"by default",
     {},
     "every.awl:1: \"Every reason\": 1 value applied; 19 assignments kept as declared (8 array "
     "elements, 3 structure members, 1 without declaration, 2 for declarations that take no "
     "value, 1 for a name declared more than once, 1 value spanning lines, 2 unreadable "
     "statements, 1 inside an unreadable statement)",
     {
         "every.awl:25: T[1]: kept as declared (array element)",
         "every.awl:26: R.X: kept as declared (member of a structure or UDT)",
         "every.awl:27: Ghost: kept as declared (no top-level declaration of that name)",
         "every.awl:28: Tool: kept as declared (" + udt + ")",
         "every.awl:29: Dup: kept as declared (declared more than once, at lines 11 and 12)",
         "every.awl:30: L: kept as declared (declared at line 9 as a declaration spread over "
         "lines)",
         "every.awl:31: S: kept as declared (the value spans lines)",
         "every.awl:33: junk: kept as declared (not an assignment of the form target := value;)",
         "every.awl:34: B: kept as declared (not an assignment of the form target := value;)",
         "every.awl:35: T[2]: kept as declared (inside the unreadable statement at line 34)",
         "every.awl:36: R.Y: kept as declared (member of a structure or UDT)",
         "every.awl:37: U[1]: kept as declared (array element)",
         "every.awl:38: T[3]: kept as declared (array element)",
         "every.awl:39: V[1]: kept as declared (array element)",
         "every.awl:40: W[1]: kept as declared (array element)",
         "every.awl:41: Z[1].M: kept as declared (array element)",
         "every.awl:42: Tool.Part: kept as declared (member of a structure or UDT)",
         "every.awl:43: K[1]: kept as declared (array element)",
         "every.awl:44: K[2]: kept as declared (array element)",
     }},
    {"carrying arrays and structures",
     {"--all"},
     "every.awl:1: \"Every reason\": 2 values applied; 18 assignments kept as declared (1 without "
     "declaration, 2 for declarations that take no value, 1 for a name declared more than once, "
     "2 values spanning lines, 2 unreadable statements, 1 inside an unreadable statement, 1 "
     "member without declaration, 2 elements of arrays not fully assigned, 1 element outside the "
     "bounds, 1 element of an array whose bounds are not literals, 1 element of an array with "
     "reversed bounds, 1 member of an array of structures, 1 UDT member, 1 element of an array "
     "kept whole)",
     {
         "every.awl:25: T[1]: kept as declared (not every element assigned (1 of 2))",
         "every.awl:27: Ghost: kept as declared (no top-level declaration of that name)",
         "every.awl:28: Tool: kept as declared (" + udt + ")",
         "every.awl:29: Dup: kept as declared (declared more than once, at lines 11 and 12)",
         "every.awl:30: L: kept as declared (declared at line 9 as a declaration spread over "
         "lines)",
         "every.awl:31: S: kept as declared (the value spans lines)",
         "every.awl:33: junk: kept as declared (not an assignment of the form target := value;)",
         "every.awl:34: B: kept as declared (not an assignment of the form target := value;)",
         "every.awl:35: T[2]: kept as declared (inside the unreadable statement at line 34)",
         "every.awl:36: R.Y: kept as declared (no declaration of that member or element)",
         "every.awl:37: U[1]: kept as declared (not every element assigned (1 of 3))",
         "every.awl:38: T[3]: kept as declared (an index outside the array's bounds)",
         "every.awl:39: V[1]: kept as declared (the array's bounds are not plain integer "
         "literals)",
         "every.awl:40: W[1]: kept as declared (the array's upper bound is below its lower "
         "bound)",
         "every.awl:41: Z[1].M: kept as declared (member of an array of structures)",
         "every.awl:42: Tool.Part: kept as declared (member of a member whose type is a UDT)",
         "every.awl:43: K[1]: kept as declared (another element of the array cannot take its "
         "value)",
         "every.awl:44: K[2]: kept as declared (the value spans lines)",
     }},
};

std::string lines(const std::vector<std::string>& each) {
    std::string text;
    for (const std::string& line : each) {
        text += line + "\n";
    }
    return text;
}

TEST(FilterReport, CountsEveryReasonWithAndWithoutVerbose) {
    const fs::path dir = testing_support::freshFolder("report-lines-test");
    writeFile(dir / "every.awl", everyReason);
    writeFile(dir / "in", "");
    for (const ReportCase& c : reportCases) {
        SCOPED_TRACE(c.what);
        // The summary counts what --verbose lists: as many lines as assignments kept.
        const std::string kept = std::to_string(c.verbose.size()) + " assignments kept";
        EXPECT_NE(c.summary.find(kept), std::string::npos) << c.summary;

        std::string quietOutput;
        for (bool verbose : {false, true}) {
            SCOPED_TRACE(verbose ? "--verbose" : "without --verbose");
            std::vector<std::string> args = c.options;
            if (verbose) {
                args.push_back("--verbose");
            }
            args.push_back("every.awl");
            const testing_support::FilterOutcome result =
                runFilter({args, dir, dir / "in", dir / "out"}, dir / "err");
            EXPECT_EQ(result.exitCode, 0);
            std::vector<std::string> expected{c.summary};
            if (verbose) {
                expected.insert(expected.end(), c.verbose.begin(), c.verbose.end());
            }
            EXPECT_EQ(result.err, lines(expected));
            // The processed text is the same either way.
            const std::string output = readFile(dir / "out");
            if (verbose) {
                EXPECT_TRUE(output == quietOutput) << "--verbose changed the processed text";
            }
            quietOutput = output;
        }
        EXPECT_NE(quietOutput, everyReason) << "the block took its values";
    }
    fs::remove_all(dir);
}

} // namespace
