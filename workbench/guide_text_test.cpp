#include "guide_text.h"

#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace workbench {
namespace {

struct Case {
    const char* markdown;
    const char* text;
};

void expectConverted(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(guidePlainText(c.markdown), c.text) << c.markdown;
    }
}

TEST(GuideText, DropsEmphasisAndCodeMarkersButNoCharacterThatIsNoMarker) {
    expectConverted({
        {"Press **process DB** (F5).", "Press process DB (F5)."},
        {"the *initial value* and the _actual value_", "the initial value and the actual value"},
        {"***both*** and __strong__", "both and strong"},
        {"**File > Open...** or **Options > Carry**", "File > Open... or Options > Carry"},
        // Underscores inside names, asterisks of S7 comments and of arithmetic are text.
        {"END_DATA_BLOCK, DB_Tia and S7_Optimized_Access", "END_DATA_BLOCK, DB_Tia and "
                                                           "S7_Optimized_Access"},
        {"snake_case_name and _em_.", "snake_case_name and em."},
        {"DB_Tia and DB_ alone", "DB_Tia and DB_ alone"},
        {"a (* comment *) after the ;", "a (* comment *) after the ;"},
        {"both (* a *) and (* b *) stay", "both (* a *) and (* b *) stay"},
        {"(see *The summary line*) and (*Files*)", "(see The summary line) and (Files)"},
        {"export/*.awl and 2 * 3 * 4", "export/*.awl and 2 * 3 * 4"},
        {"unclosed **bold stays", "unclosed **bold stays"},
        // A marker beside punctuation opens or closes by what stands on its other side: an
        // asterisk closes inside a word, after punctuation only before a blank or more
        // punctuation; an underscore never inside a word.
        {"*a*b and a*b*", "ab and ab"},
        {"*(a)*b and *(a)*. and *(a)* b", "*(a)*b and (a). and (a) b"},
        {"a*(b)* and a *(b)* c", "a*(b)* and a (b) c"},
        {"**(F5)**, and _(F5)_b", "(F5), and _(F5)_b"},
        {"__a__b", "__a__b"},
        {"a__b__", "a__b__"},
        {"a \\*literal\\* star", "a *literal* star"},
        // Inside backticks only the backticks go.
        {"`**not bold** and _x_ (* c *)`", "**not bold** and _x_ (* c *)"},
        {"then follow ` := `, the value", "then follow  := , the value"},
        {"``a `tick` b`` and `\\x01`", "a `tick` b and \\x01"},
        {"**bold with `code **` inside**", "bold with code ** inside"},
        {"an open ` backtick stays", "an open ` backtick stays"},
        {"Ctrl++ and Ctrl+- and `<stdin>`", "Ctrl++ and Ctrl+- and <stdin>"},
    });
}

TEST(GuideText, MarkupMayRunOverLineBreaksWhichStayWhereTheyAre) {
    expectConverted({
        {"(see *Carry\narrays too* below)", "(see Carry\narrays too below)"},
        {"summary says `\"DB_Line\": 3 (1 structure\nmember)`: so", "summary says \"DB_Line\": 3 "
                                                                    "(1 structure\nmember): so"},
        {"**Help >\nAbout** shows", "Help >\nAbout shows"},
        // A blank line ends a paragraph, and with it an emphasis left open.
        {"*open\n\nclosed*", "*open\n\nclosed*"},
        {"1. Start **Vardimo**.\n   Paste (Ctrl+V).\n- a *list*\n  item", "1. Start Vardimo.\n   "
                                                                          "Paste (Ctrl+V).\n- a "
                                                                          "list\n  item"},
    });
}

TEST(GuideText, LinksShowTheirAddressAndPicturesTheirCaption) {
    expectConverted({
        {"see [the site](https://example.com/a_b) here", "see the site (https://example.com/a_b) "
                                                         "here"},
        {"[https://example.com](https://example.com)", "https://example.com"},
        {"see [The report](#the-report) below", "see The report below"},
        {"[**bold** `code`](u \"title\")", "bold code (u)"},
        {"[a `]` b](u)", "a ] b (u)"},
        {"![The source pane](vardimo-source.png)", "[Picture: The source pane]"},
        {"text ![a *b*](p.png) text", "text [Picture: a b] text"},
        {"a [bracket] alone, [open and (paren)", "a [bracket] alone, [open and (paren)"},
        // An address in angle brackets loses them, and only such an address holds blanks.
        {"[the site](<https://example.com/a_b>)", "the site (https://example.com/a_b)"},
        {"[a folder](<C:/My Projects/db.awl> \"title\") here", "a folder (C:/My Projects/db.awl) "
                                                               "here"},
        {"[half](<open b)", "half (<open)"},
        {"[no address]() and [none](<>)", "no address and none"},
        // At the very end of the text, with no line break after it: a link whose parenthesis
        // closes is one, one that never closes stays as written.
        {"see [the site](https://example.com)", "see the site (https://example.com)"},
        {"see [the site](https://example.com", "see [the site](https://example.com"},
        {"[a](b(c)", "[a](b(c)"},
        // ... nor does an address that runs over a line break.
        {"[a](b\nc) d", "[a](b\nc) d"},
    });
}

TEST(GuideText, HeadingsAreUnderlinedAsLongAsTheirCharacters) {
    expectConverted({
        {"# Vardimo user guide\n\ntext", "Vardimo user guide\n==================\n\ntext"},
        {"## Files ##", "Files\n-----"},
        {"### On `Windows`", "On Windows\n----------"},
        {"## F\xC3\xB6rderband", "F\xC3\xB6rderband\n----------"},
        {"text\n## Right after", "text\nRight after\n-----------"},
        {"#not a heading", "#not a heading"},
        {"    # indented four", "    # indented four"},
        {"# T\r\n\r\ntext\r\n", "T\n=\n\ntext"},
        // An editor's byte order mark is no character of the first heading.
        {"\xEF\xBB\xBF# Vardimo\n", "Vardimo\n======="},
        // A heading of nothing but its closing run is empty: no text, nothing to underline.
        {"## ##\ntext", "\n\ntext"},
    });
}

TEST(GuideText, CodeBlocksKeepTheirLinesIndentedWithoutTheFences) {
    expectConverted({
        {"before:\n\n```\n  A : INT ;\t//x\n\n**B** := _c_; \n# not a heading\n```\n\nafter",
         "before:\n\n      A : INT ;\t//x\n\n    **B** := _c_; \n    # not a heading\n\nafter"},
        {"```text\n| a | b |\n|---|---|\n```", "    | a | b |\n    |---|---|"},
        {"~~~~\n```\n~~~~", "    ```"},
        // In a list item the fence's own indentation is not part of the code.
        {"1. Run:\n   ```\n   vardimo-cli -i *.awl\n   ```", "1. Run:\n    vardimo-cli -i *.awl"},
        // Two backticks are code, not a fence; nor are three with a backtick after them, but
        // a tilde fence may have one.
        {"``not a fence\n  text", "``not a fence\n  text"},
        {"```a`b\n  text\n```\nafter", "```a`b\n  text\n    after"},
        {"~~~a`b\n  code\n~~~\nafter", "      code\nafter"},
        // A fence that never closes holds the rest of the text.
        {"```\nEND_DATA_BLOCK\n## no heading", "    END_DATA_BLOCK\n    ## no heading"},
    });
}

TEST(GuideText, TablesStandInColumnsCountedInCharacters) {
    expectConverted({
        {"| Name | Wert |\n"
         "|---|:--|\n"
         "| `F\xC3\xB6rderband` | **1** |\n"
         "| A | longer value |\n"
         "\n"
         "after",
         "Name        Wert\n"
         "----------  ------------\n"
         "F\xC3\xB6rderband  1\n"
         "A           longer value\n"
         "\n"
         "after"},
        // A short row, a bar inside a cell, and a last bar left out.
        {"| a | b |\n|---|---|\n| x |\n| `p \\| q` | r\ntext",
         "a      b\n-----  -\nx\np | q  r\ntext"},
        // A row shorter by more than its last cell leaves the cells it lacks blank.
        {"| a | b | c |\n|---|---|---|\n| x |", "a  b  c\n-  -  -\nx"},
        // Without the rule under its first row, it is no table.
        {"| not a table |\nnext", "| not a table |\nnext"},
    });
}

TEST(GuideText, ALongLastCellWrapsUnderItsColumn) {
    std::string words;
    for (int i = 0; i < 25; ++i) {
        words += i == 0 ? "word" : " word";
    }
    const auto repeated = [](int count, const std::string& s) {
        std::string r;
        for (int i = 0; i < count; ++i) {
            r += (i == 0 ? "" : " ") + s;
        }
        return r;
    };
    // The row starts its last column at 3 and stays within 100 characters: 19 words of 5.
    EXPECT_EQ(guidePlainText("| A | B |\n|---|---|\n| x | " + words + " |"),
              "A  B\n-  " + std::string(97, '-') + "\nx  " + repeated(19, "word") + "\n   " +
                  repeated(6, "word"));
    // However wide the columns before it, the last one keeps 40 characters; blanks inside a
    // line of it stay, and a word wider than the column stands alone.
    const std::string wide(70, 'w');
    const std::string code = "`STRING  [24 ]` " + repeated(8, "word") + " " + std::string(45, 'L');
    EXPECT_EQ(guidePlainText("| " + wide + " | B |\n|---|---|\n| a | " + code + " |"),
              wide + "  B\n" + std::string(70, '-') + "  " + std::string(40, '-') + "\na" +
                  std::string(71, ' ') + "STRING  [24 ] " + repeated(5, "word") + "\n" +
                  std::string(72, ' ') + repeated(3, "word") + "\n" + std::string(72, ' ') +
                  std::string(45, 'L'));
    // ... also where it comes first, with words after it.
    const std::string first = std::string(45, 'L') + " " + repeated(3, "word");
    EXPECT_EQ(guidePlainText("| " + wide + " | B |\n|---|---|\n| a | " + first + " |"),
              wide + "  B\n" + std::string(70, '-') + "  " + std::string(40, '-') + "\na" +
                  std::string(71, ' ') + std::string(45, 'L') + "\n" + std::string(72, ' ') +
                  repeated(3, "word"));
}

// Wrapping fills each line of a long last cell greedily: no line is wider than the column,
// and none could have taken the first word of the next; the words stay in their order. Words
// of every length from 1 to 9 put a blank at each place around the column's edge.
TEST(GuideText, ALongLastCellFillsEachLineAndNeverPassesTheColumnsEdge) {
    for (std::size_t shift = 0; shift < 9; ++shift) {
        SCOPED_TRACE("first word of " + std::to_string(shift + 1) + " letters");
        std::vector<std::string> words;
        std::string cell;
        for (std::size_t i = 0; i < 60; ++i) {
            words.emplace_back((i + shift) % 9 + 1, static_cast<char>('a' + i % 26));
            cell += (i == 0 ? "" : " ") + words.back();
        }
        const std::string text = guidePlainText("| A | B |\n|---|---|\n| x | " + cell + " |");
        std::vector<std::string> lines;
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        ASSERT_GE(lines.size(), 4u);
        const std::size_t width = 100 - 3; // the last column starts at 3
        std::vector<std::string> shown;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            ASSERT_GE(lines[i].size(), 3u);
            EXPECT_EQ(lines[i].substr(0, 3), i == 2 ? "x  " : "   ");
            const std::string line = lines[i].substr(3);
            EXPECT_LE(line.size(), width) << line;
            if (i + 1 < lines.size()) {
                const std::string next = lines[i + 1].substr(3, lines[i + 1].find(' ', 3) - 3);
                EXPECT_GT(line.size() + 1 + next.size(), width) << line << " | " << next;
            }
            for (std::size_t at = 0; at <= line.size();) {
                const std::size_t end = std::min(line.find(' ', at), line.size());
                shown.push_back(line.substr(at, end - at));
                at = end + 1;
            }
        }
        EXPECT_EQ(shown, words);
    }
}

std::string guideSource() {
    std::ifstream file(VARDIMO_SOURCE_DIR "/docs/vardimo.md", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A * or _ that opens a word after a blank or a parenthesis, or closes one before them: an
// emphasis marker left in the text.
bool holdsEmphasisMarker(const std::string& line) {
    const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const auto edge = [](char c) { return c == ' ' || c == '(' || c == ')' || c == '\0'; };
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '*' && line[at] != '_') {
            continue;
        }
        const char before = at > 0 ? line[at - 1] : '\0';
        const char after = at + 1 < line.size() ? line[at + 1] : '\0';
        if ((edge(before) && letter(after)) || (letter(before) && edge(after))) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST(GuideText, TheUserGuideKeepsItsHeadingsAndCodeAndLosesItsMarkup) {
    const std::string markdown = guideSource();
    ASSERT_GT(markdown.size(), 1000u) << "docs/vardimo.md not read";
    const std::string text = guidePlainText(markdown);
    const std::vector<std::string> lines = linesOf(text);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool code = line.rfind("    ", 0) == 0;
        EXPECT_NE(line.rfind('#', 0), 0u) << "line " << i + 1 << ": " << line;
        for (const char* markup : {"![", "](", "```", "|---"}) {
            EXPECT_EQ(line.find(markup), std::string::npos) << "line " << i + 1 << ": " << line;
        }
        if (!code) {
            EXPECT_EQ(line.find("**"), std::string::npos) << "line " << i + 1 << ": " << line;
            EXPECT_FALSE(holdsEmphasisMarker(line)) << "line " << i + 1 << ": " << line;
        }
    }

    // Every heading, underlined, and every line of code, in the guide's order.
    const std::string framed = "\n" + text + "\n";
    std::size_t from = 0;
    bool inCode = false;
    for (const std::string& line : linesOf(markdown)) {
        std::string expected;
        if (line.rfind("```", 0) == 0) {
            inCode = !inCode;
            continue;
        }
        if (inCode) {
            expected = line.empty() ? "\n\n" : "\n    " + line + "\n";
        } else if (line.rfind('#', 0) == 0) {
            const std::size_t hashes = line.find(' ');
            const std::string heading = line.substr(hashes + 1);
            expected = "\n" + heading + "\n" +
                       std::string(codePointCount(heading), hashes == 1 ? '=' : '-') + "\n";
        } else {
            continue;
        }
        const std::size_t at = framed.find(expected, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line;
        from = at + 1;
    }
    EXPECT_FALSE(inCode);

    // What the guide writes in backticks comes through character for character.
    for (const char* kept :
         {"(BEGIN ... END_DATA_BLOCK)", "{ S7_Optimized_Access := 'FALSE' }",
          "a // comment, or a (* ... *) comment that closes",
          "vardimo-cli: no file matches 'export\\*.awl'", "shown as \\x and two hex digits",
          "[Picture: The source pane with a source opened]",
          "red ↪: type or copy it as one line"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    }
}

TEST(GuideText, TheUserGuidesTablesStandInColumns) {
    const std::string text = guidePlainText(guideSource());
    const std::string exitStatus = "Status  Meaning\n"
                                   "------  -------";
    EXPECT_NE(text.find(exitStatus), std::string::npos);
    EXPECT_NE(text.find("\n0       The text was processed, even if"), std::string::npos);
    EXPECT_NE(text.find("\n2       Usage error: an unknown option"), std::string::npos);
}

} // namespace
} // namespace workbench
