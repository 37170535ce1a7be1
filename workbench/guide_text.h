// The user guide as plain text, for a window that can only show text (the Windows help window
// when no PDF viewer can show vardimo.pdf). The guide is written in Markdown; this reads the
// part of Markdown that the guide uses, so that a reader sees words rather than markup.
#pragma once

#include <string>
#include <string_view>

namespace workbench {

// The guide's Markdown (UTF-8) as plain text, lines joined by '\n':
//   - a heading is its text, underlined with '=' (level 1) or '-' (deeper), one a character;
//   - emphasis markers (*, _, **, __) and the backticks of code are dropped; text inside
//     backticks stays exactly as written, and so do underscores inside names (END_STRUCT)
//     and asterisks that mark no emphasis, as in (* comment *);
//   - a link [text](url) reads "text (url)", or "text" when text is the url or the url leads
//     to a heading of the guide (#heading), or is empty; an address in angle brackets
//     (<url>) loses them; a picture ![alt](file) reads "[Picture: alt]";
//   - the lines of a fenced code block stay as they are, indented by four blanks;
//   - a table loses its |---| row, and its cells stand in columns as wide as their widest
//     cell, counted in characters, with a rule of '-' under the heading row; the last cell
//     of a row wraps onto lines of its own under that column when the row would run past
//     100 characters, keeping at least 40 for that column;
//   - every other line (paragraphs, lists) stays a line of its own.
std::string guidePlainText(std::string_view markdown);

// How many characters (Unicode code points) UTF-8 text holds.
std::size_t codePointCount(std::string_view utf8);

} // namespace workbench
