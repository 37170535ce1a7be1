// Carries the actual values of an S7 data block into its declarations.
//
// A data block's source holds a declaration section (STRUCT ... END_STRUCT, or TIA Portal's
// VAR ... END_VAR) and an assignment section (BEGIN ... END_DATA_BLOCK). Recompiling or
// reinitialising the block resets every member to its declared initial value, so the actual values
// of the assignment section are lost unless they are written into the declarations:
//
//     MyInt : INT ;\t//speed          becomes      MyInt : INT := 150; \t//speed
//
// The text is treated as bytes: all syntax is ASCII, every other byte passes through.
// Every line that is not rewritten comes out byte for byte as it went in, and processing
// the output again changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datablock {

class TextStore;

// What the transformation carries.
struct Options {
    // Also carry the values of array elements, as the array's initial list, and of members of
    // nested structures. Off: only top-level members of elementary type or STRING take
    // values, and the rest is reported.
    bool carryArraysAndStructures = false;
    // List every assignment kept as declared in BlockReport::kept. Off: only count them,
    // which is all a summary needs.
    bool listKept = true;
    // Compare each value applied with the initial value it replaces, by what the two mean,
    // and list the members that the assignment section does not assign (BlockReport::applied,
    // ::unassigned and their counts). Off, none of it is worked out: only a caller that shows
    // the comparison pays for it.
    bool compareValues = false;
    // With processText() and a report: keep the text of each rewritten line in
    // Report::rewritten. Off, the report lists only where they are, their texts left empty: the
    // processed text holds them, and those of a large text take nearly as much room as its
    // declarations. analyse() and process() keep them whatever this says.
    bool rewrittenTexts = true;
    // Read every statement of the assignment sections through tokens, also the plain ones
    // that are otherwise read straight from the bytes. The result is the same; the tests and
    // the fuzzer check that it is.
    bool everyStatementByTokens = false;
};

// Why an assignment of the BEGIN section was not carried into a declaration.
enum class KeptReason : std::uint8_t {
    ArrayElement,         // `Tab[3] := 0;` - arrays keep their declaration as written
    StructureMember,      // `Rec.A := 1;` - member of a nested structure or UDT
    NoDeclaration,        // no top-level declaration of that name
    ExcludedDeclaration,  // the declaration is of a form that takes no value, see DeclarationForm
    ValueSpansLines,      // the value runs over more than one line
    NotAnAssignment,      // a statement of the section that is not `target := value ;`
    DuplicateDeclaration, // the name is declared twice: which one is meant is not known
    InBrokenStatement,    // swallowed by an unreadable statement before it (a missing ";")
    // Only when arrays and structures are carried:
    NoMember,          // no member or element of that path is declared
    ElementMissing,    // not every element of the array is assigned
    IndexOutOfBounds,  // an index outside the array's bounds, or too few or too many
    UnreadableBounds,  // the array's bounds are not plain integer literals
    ArrayOfStructures, // a member of an ARRAY [..] OF STRUCT
    UdtMember,         // a member of a member whose type is a UDT or other declared type
    ArrayKeptWhole,    // another element of the array cannot take its value
    ReversedBounds,    // the array's upper bound is below its lower bound: it has no elements
    // The block is copied unchanged (BlockReport::outcome tells why): none of its assignments
    // is carried.
    BlockCopied,
};

// One past the last reason, for tables of counts.
inline constexpr std::size_t keptReasonCount =
    static_cast<std::size_t>(KeptReason::BlockCopied) + 1;

// How many assignments of a block are kept as declared, for each reason.
struct KeptCounts {
    std::array<std::uint32_t, keptReasonCount> byReason{};
    std::size_t total = 0;

    void add(KeptReason reason) {
        ++byReason[static_cast<std::size_t>(reason)];
        ++total;
    }
    std::uint32_t of(KeptReason reason) const { return byReason[static_cast<std::size_t>(reason)]; }
};

// Why a top-level declaration cannot take a value.
enum class DeclarationForm : std::uint8_t {
    Eligible,      // elementary type or STRING on one line: takes a value
    Array,         // ARRAY [..] OF ...
    Structure,     // nested STRUCT
    OtherType,     // UDT, FB, quoted type name or a type that is not elementary
    SpansLines,    // name, type and ";" are not on one line
    SharesLine,    // other text before the name or after the ";" (beyond comments)
    CommentInside, // a (* *) comment between its tokens, which rewriting would move
    StrayText,     // text after the type that is no initial value, as in `A : INT 5;`
};

// What happened to one DATA_BLOCK ... END_DATA_BLOCK.
enum class BlockOutcome : std::uint8_t {
    Processed,            // declarations took the values of the assignment section
    NoDeclarationSection, // instance block (FB, SFB, "FB_name") or UDT-typed block: copied
    StructNotClosed,      // the STRUCT section does not close: copied unchanged
    NoBegin,              // no BEGIN before END_DATA_BLOCK or the end of the text: copied
    NoEnd,                // the assignment section does not reach END_DATA_BLOCK: copied
    VarNotClosed,         // the VAR ... END_VAR section does not close: copied unchanged
};

// An assignment whose value stays only in the BEGIN section. A block may hold hundreds of
// thousands of them (arrays are assigned element by element), hence the compact fields.
struct KeptAssignment {
    std::string_view target; // as written, e.g. "Tab[3]"; lives in Report::storage
    std::uint32_t line = 0;  // 1-based line of the assignment's target
    // With ExcludedDeclaration: 1-based line of the declaration; with DuplicateDeclaration:
    // of the first one.
    std::uint32_t declarationLine = 0;
    // With DuplicateDeclaration: 1-based line of the second declaration; with
    // InBrokenStatement: of the statement that swallowed this one.
    std::uint32_t otherLine = 0;
    // With ElementMissing: how many of the array's elements are assigned, of how many
    // (at most UINT32_MAX).
    std::uint32_t elementsAssigned = 0;
    std::uint32_t elements = 0;
    KeptReason reason = KeptReason::NoDeclaration;
    DeclarationForm form = DeclarationForm::Eligible;     // with ExcludedDeclaration: which form
    BlockOutcome copiedBecause = BlockOutcome::Processed; // with BlockCopied: why
};

// Whether the type of a declaration holds the value it takes; the value is applied either way,
// but the PLC editor would refuse to compile it.
enum class ValueFit : std::uint8_t {
    Fits,
    OutOfRange, // INT 40000, D#2200-1-1, a TIME beyond 24 days
    WrongKind,  // a literal of another type: a REAL for an INT, a T# for an S5TIME
    TooLong,    // a STRING longer than its declared length, a CHAR of more characters than one
};

// A value that a declaration takes, compared with its initial value before. The texts live in
// Report::storage.
struct AppliedValue {
    std::string_view path;   // "SpeedSetpoint", "Motor.Current", an array "Zones", "Zones[2]"
    std::string_view type;   // as declared: "INT", "STRING [16 ]", "ARRAY [1..4] OF INT"
    std::string_view before; // the initial value as written; empty: none, the type's default
    std::string_view after;  // the value it takes; for an array, its list
    std::uint32_t line = 0;  // 1-based line of the declaration that takes it
    // 1-based line of the assignment that gives it; 0 when the assignments are not listed
    // (Options::listKept off) and for an array as a whole.
    std::uint32_t assignmentLine = 0;
    // For an array: how many of its elements follow it in the list, those that change, could
    // not be compared or do not fit (every element compares when its list can be read).
    std::uint32_t elements = 0;
    bool element = false; // an element of the array before it
    bool changes = false; // by what the values mean, or by their text when not compared
    bool compared = true; // both values could be read as values of the type
    ValueFit fit = ValueFit::Fits;
};

// A member that the assignment section does not assign: it keeps its initial value.
struct UnassignedMember {
    std::string_view path;  // lives in Report::storage
    std::uint32_t line = 0; // 1-based line of its declaration
};

// The report of one data block.
struct BlockReport {
    std::string name;          // as written after DATA_BLOCK, e.g. "DB 1" or "\"Motor\""
    std::size_t firstLine = 0; // 1-based line of DATA_BLOCK
    BlockOutcome outcome = BlockOutcome::Processed;
    // 1-based line where the outcome was decided: the STRUCT or VAR that does not close, the
    // line where a block without BEGIN or without END_DATA_BLOCK stops, the instance's type,
    // END_DATA_BLOCK of a processed block.
    std::size_t outcomeLine = 0;
    std::string typedBy;              // with NoDeclarationSection: e.g. "FB 3" or "UDT 20"
    std::size_t valuesApplied = 0;    // declarations that took a value
    KeptCounts keptCounts;            // assignments not carried over, by reason
    std::vector<KeptAssignment> kept; // ... each of them in line order, when listed
    // With Options::compareValues: of the values applied, how many change, how many could not
    // be compared (and count as changed unless their text is the same), and how many their type
    // cannot hold; an array counts once.
    std::size_t valuesChanged = 0;
    std::size_t valuesNotCompared = 0;
    std::size_t valuesNotFitting = 0;
    // ... each value applied, in line order, with Options::listKept; otherwise only those that
    // change, could not be compared or do not fit.
    std::vector<AppliedValue> applied;
    std::vector<UnassignedMember> unassigned; // ... the members BEGIN leaves out, in line order
};

// A line that the transformation rewrote.
struct RewrittenLine {
    std::size_t index = 0; // 0-based index into the input lines
    std::string_view text; // the new line, without line break; lives in Report::storage
                           // (empty when made without Options::rewrittenTexts)
};

// Everything one run did: per block, and the rewritten lines in line order.
struct Report {
    bool emptyText = false;          // the text holds nothing but blanks
    bool valuesCompared = false;     // made with Options::compareValues
    std::vector<BlockReport> blocks; // in text order; none when the text holds no data block
    std::vector<RewrittenLine> rewritten;
    std::shared_ptr<TextStore> storage; // holds rewritten lines and targets, shared by copies
};

// Splits a text at every '\n'. A '\r' before it stays part of the line, so joining the
// pieces with '\n' gives back the text exactly; a text ending in '\n' ends in an empty piece.
std::vector<std::string_view> splitLines(std::string_view text);

// Reads the lines and reports what processing them does, including the rewritten lines.
Report analyse(std::span<const std::string_view> lines, const Options& options = {});

// The processed lines: the input lines with the rewritten ones put in their place.
std::vector<std::string> process(std::span<const std::string_view> lines, Report* report = nullptr,
                                 const Options& options = {});

// processText(text) splits, processes and joins again with '\n'.
std::string processText(std::string_view text, Report* report = nullptr,
                        const Options& options = {});

// A short label for a reason, e.g. "array element".
std::string_view describe(KeptReason reason);
// A short label for a declaration form, e.g. "an array".
std::string_view describe(DeclarationForm form);
// Why a block was copied unchanged, e.g. "the STRUCT section does not close".
std::string_view describe(BlockOutcome outcome);

// One line for one block, e.g.
// "DB 1: 17 values applied; 14 assignments kept as declared (8 array elements, 3 structure
// members, 3 without declaration)".
std::string summaryLine(const BlockReport& block);
// One line for the whole text: the block's line when there is one block, a total over
// several, or noBlockSummary() for an empty text or one without a data block.
std::string summaryLine(const Report& report);
// The same, and when the values were compared, how many of those applied change, after
// their count: "DB 1: 17 values applied, 3 change; ...". The window's summary line.
std::string summaryLineWithChanges(const Report& report);
// What is said of a text without any data block: "the text is empty" when it holds nothing
// but blanks and line breaks, else "no data block found".
std::string_view noBlockSummary(bool emptyText);
// Text from the source as a report line shows it: control bytes, which would end or garble
// the line (a NUL cuts it short), escaped as \xNN; every other byte as it is.
std::string shownInReport(std::string_view text);

// What a value's comparison says, for a report line: "W#16#0 -> W#16#A01F",
// "none (0) -> 2000", with "(could not be compared)" or "(beyond the range of INT)" after it.
std::string describe(const AppliedValue& value);
// Its parts, for a table with a column for each: the value before ("none (0)" when the
// declaration has none), and what came of it ("changes", "same value", with "; could not be
// compared" or "; beyond the range of INT" after it).
std::string beforeText(const AppliedValue& value);
std::string comparisonOutcome(const AppliedValue& value);
// A value its type cannot hold, e.g. "beyond the range of INT"; empty when it fits.
std::string fitText(const AppliedValue& value);
// The comparison of a block in one line, e.g. "DB 1: 11 of 12 values would change; 1 value
// its type cannot hold; 2 members not assigned in BEGIN".
std::string comparisonLine(const BlockReport& block);

// One line for one kept assignment, e.g. "Tab[3]: array element, kept as declared".
std::string describe(const KeptAssignment& kept);

// The parts of those lines after the name, for a table that shows the name in a column of
// its own: "kept as declared (array element)", "17 values applied; ...", "copied unchanged
// (no BEGIN section)".
std::string keptReasonText(const KeptAssignment& kept);
std::string outcomeText(const BlockReport& block);
// outcomeText() with the count of values that change, as summaryLineWithChanges() gives it.
std::string outcomeTextWithChanges(const BlockReport& block);

} // namespace datablock
