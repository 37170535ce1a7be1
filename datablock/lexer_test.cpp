/*
 * Checks the tokenizer and the lookups of keywords and elementary types on short texts with the
 * expected results written out. Cases about kinds and boundaries go through a helper that turns a
 * whole text into one string, so a wrong split, kind or line shows as a difference between two
 * strings. Flags, lookahead and skipping do not show in that string and are checked token by
 * token.
 */
#include "lexer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datablock {
namespace {

// "kind:text" for every token, "|" for each line break passed, so a case reads as one string.
std::string tokens(std::string_view text) {
    Lexer lexer(text);
    std::string out;
    std::size_t line = 0;
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
        // Empty lines count too: "a\n\nb" gives "word:a||word:b". Breaks after the last token
        // leave no bar, since the loop ends at End.
        for (; line < token.line; ++line) {
            out += "|";
        }
        // Tokens on the same line are parted by a space; the first token of a line follows its bar
        // directly.
        if (!out.empty() && out.back() != '|') {
            out += " ";
        }
        out += tokenKindName(token.kind);
        if (!tokenKindName(token.kind).starts_with('\'')) {
            out += ":" + std::string(lexer.text(token)); // punctuation names itself
        }
    }
    return out;
}

TEST(Lexer, SplitsDeclarationsAndAssignments) {
    EXPECT_EQ(tokens("   A : STRING [24 ] := 'x';\t// c"),
              "word:A ':' word:STRING '[' number:24 ']' ':=' string:'x' ';'");
    // Signs and typed literals are not joined: "-2" is two tokens and "W#16#F" is five.
    EXPECT_EQ(
        tokens("R.B[1, -2]:=W#16#F;"),
        "word:R '.' word:B '[' number:1 ',' other:- number:2 ']' ':=' word:W other:# number:16 "
        "other:# word:F ';'");
    // A number stops at a dot, so the range keeps its bounds apart with two Dot tokens between
    // them.
    EXPECT_EQ(tokens("ARRAY[0..7]"), "word:ARRAY '[' number:0 '.' '.' number:7 ']'");
}

TEST(Lexer, HidesWhatQuotesAndCommentsHold) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // In 'it$'s' the escaped quote does not close the string; in '$$' the second dollar is used up
    // by the first, so the quote after it does. The text with a zero byte is given its length, 7,
    // because a plain literal would end at that byte. The byte order mark is a literal of its own,
    // as a following "a" or "b" would be read as part of its last hex escape. In the middle of a
    // line the mark is a word, its three bytes being non-ASCII.
    const Case cases[] = {
        {"'a;b' 'it$'s' '$$' x", "string:'a;b' string:'it$'s' string:'$$' word:x"},
        {"\"END_STRUCT;\" ;", "quoted name:\"END_STRUCT;\" ';'"},
        {"{ a := '}' ; \"}\" } ;", "attribute block:{ a := '}' ; \"}\" } ';'"},
        {"a // b ; c\nd", "word:a|word:d"},
        {"a (* b ;\nc *) d (**) e", "word:a|word:d word:e"},
        // "(*)" opens a comment; it does not close itself.
        {"a (*) b\nc *) d", "word:a|word:d"},
        // Unclosed quotes and attribute blocks end at the end of their line.
        {"'open ;\nx \"open ;\ny { open ;\nz",
         "string:'open ;|word:x quoted name:\"open ;|word:y attribute block:{ open ;|word:z"},
        {"'ends in $\nx", "string:'ends in $|word:x"},
        // An unclosed block comment runs to the end of the text.
        {"a (* b\nc", "word:a"},
        {"\xc3\xa4x\xff 9a", "word:\xc3\xa4x\xff number:9a"},
        {std::string("a\r\n\tb\0c", 7), std::string("word:a|word:b other:") + '\0' + " word:c"},
        // A byte order mark is read past at the start of any line, as where files were joined.
        {"\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b \xEF\xBB\xBF",
         "word:a|word:b word:\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokens(c.text), c.expected);
    }
}

TEST(Lexer, TokensRecordWhatStoodBeforeThem) {
    struct Expected {
        std::string_view text;
        bool firstOnLine;
        bool commentBefore;
        bool commentSpansLines;
    };
    // "g" has all three flags: the comment before it opens on the line of ";" and ends on the line
    // of "g". "i" has only firstOnLine: its comment opens below the line of "g" and ends a line
    // above "i". The "// x" is not before "c" either, since a line break lies between them.
    const std::string text = "  (* c *) a b // x\n"
                             "c (* d *) e ; (* f\n"
                             "*) g\n"
                             "(* h\n"
                             "*)\n"
                             "i";
    const Expected expected[] = {
        {"a", true, true, false},  {"b", false, false, false}, {"c", true, false, false},
        {"e", false, true, false}, {";", false, false, false}, {"g", true, true, true},
        {"i", true, false, false},
    };
    Lexer lexer(text);
    for (const Expected& e : expected) {
        const Token token = lexer.next();
        // Names the token in the message when one of the checks below fails.
        SCOPED_TRACE(std::string(e.text));
        EXPECT_EQ(lexer.text(token), e.text);
        EXPECT_EQ(token.firstOnLine, e.firstOnLine);
        EXPECT_EQ(token.commentBefore, e.commentBefore);
        EXPECT_EQ(token.commentSpansLines, e.commentSpansLines);
    }
    EXPECT_EQ(lexer.next().kind, TokenKind::End);
}

TEST(Lexer, PeeksWithoutTaking) {
    Lexer lexer("a b");
    EXPECT_EQ(lexer.text(lexer.peek()), "a");
    EXPECT_EQ(lexer.text(lexer.peek()), "a");
    EXPECT_EQ(lexer.text(lexer.next()), "a");
    // Taking "a" is what scans "b"; peek() itself moves nothing.
    EXPECT_EQ(lexer.text(lexer.peek()), "b");
}

TEST(Lexer, SkipsTheRestOfALine) {
    // Read as tokens, the rest of the line would be "=", "a" and a string cut off by the line's
    // end. The "=" has already been read ahead when the skip is called and has to go too.
    Lexer lexer("TITLE = a 'b (* c\nd");
    const Token title = lexer.next();
    EXPECT_EQ(lexer.text(title), "TITLE");
    lexer.skipRestOfLine(title);
    const Token token = lexer.next();
    EXPECT_EQ(lexer.text(token), "d");
    EXPECT_EQ(token.line, 1u);
    EXPECT_TRUE(token.firstOnLine);
}

TEST(Keywords, AreFoundInAnyCaseAndOnlyWhole) {
    struct Case {
        std::string_view word;
        Keyword keyword;
    };
    const Case cases[] = {
        {"db", Keyword::Db},
        {"Fb", Keyword::InstanceOf},
        {"of", Keyword::Of},
        {"sfb", Keyword::InstanceOf},
        {"Udt", Keyword::InstanceOf},
        {"var", Keyword::Var},
        {"Begin", Keyword::Begin},
        {"array", Keyword::Array},
        {"Struct", Keyword::Struct},
        {"string", Keyword::String},
        {"Retain", Keyword::VarQualifier},
        {"end_var", Keyword::EndVar},
        {"function", Keyword::OtherBlock},
        {"constant", Keyword::VarQualifier},
        {"Data_Block", Keyword::DataBlock},
        {"END_STRUCT", Keyword::EndStruct},
        {"non_retain", Keyword::VarQualifier},
        {"end_data_block", Keyword::EndDataBlock},
        {"Function_Block", Keyword::OtherBlock},
        {"organization_block", Keyword::OtherBlock},
        // Near misses: member names.
        {"Begins", Keyword::None},
        {"Struc", Keyword::None},
        {"DATA_BLOCKS", Keyword::None},
        {"END_STRUCTURE", Keyword::None},
        {"Speed", Keyword::None},
        {"B", Keyword::None},
        {"", Keyword::None},
        {"_VAR", Keyword::None},
        {"\xC4RRAY", Keyword::None},
    };
    // The near misses fall out before the full lookup: no keyword has 11 or 13 letters, none of 6
    // letters starts with B, and "_" and a non-ASCII byte are outside the 26 letters.
    for (const Case& c : cases) {
        EXPECT_EQ(keywordOf(c.word), c.keyword) << c.word;
    }
}

TEST(Keywords, ElementaryTypesInAnyCaseAndOnlyWhole) {
    for (std::string_view type :
         {"BOOL", "byte", "Word", "DWORD", "int", "DInt", "REAL", "s5time", "Time", "DATE", "tod",
          "Time_Of_Day", "char", "date_and_time", "Dt"}) {
        EXPECT_TRUE(isElementaryType(type)) << type;
    }
    // Near misses, and the types whose declarations take no single value.
    for (std::string_view word :
         {"", "D", "DTT", "INTS", "BOOK", "CHAT", "DATA", "TIMER", "DWOR", "S7TIME", "TIME_OF_DAX",
          "DATE_AND_TIM", "STRING", "LREAL", "UDINT", "ARRAY", "STRUCT"}) {
        // BOOK and TIME_OF_DAX differ from a type only in their last letter, so a match on length
        // and first letters would let them through.
        EXPECT_FALSE(isElementaryType(word)) << word;
    }
}

// Here the keyword comes from the token, which shows that the lexer hands the whole word to the
// lookup.
TEST(Lexer, NamesKeywordsInAnyCase) {
    Lexer lexer("End_Var data_block Speed");
    EXPECT_EQ(lexer.next().keyword, Keyword::EndVar);
    EXPECT_EQ(lexer.next().keyword, Keyword::DataBlock);
    EXPECT_EQ(lexer.next().keyword, Keyword::None);
}

} // namespace
} // namespace datablock
