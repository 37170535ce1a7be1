// A data block source file as text: its encoding, its lines and how each of them ends, and
// the bytes it is saved as.
//
// STEP 7 writes its sources in Windows-1252; newer tools write UTF-8, some with a byte order
// mark. A file is saved in the encoding it was read in, each line with the ending it had, so
// that an unedited line comes back byte for byte. Text is held in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

enum class Encoding {
    Utf8,        // UTF-8 holding at least one character beyond ASCII, no byte order mark
    Utf8WithBom, // UTF-8 after the byte order mark EF BB BF
    Windows1252, // everything else, ASCII included: STEP 7's own encoding
};

enum class LineEnding { Lf, CrLf };

// Stands in a pane for a carriage return that is not part of a CR LF, which a pane would
// take for a line break: U+240D SYMBOL FOR CARRIAGE RETURN, in UTF-8.
inline constexpr std::string_view loneCarriageReturnSign = "\xE2\x90\x8D";

// The encoding of a file's bytes: UTF-8 when it starts with a byte order mark and the rest is
// valid UTF-8, or when it is valid UTF-8 beyond ASCII; otherwise Windows-1252, which can read
// any byte.
Encoding detectEncoding(std::string_view bytes);
// The encoding's name as the window shows it, e.g. "Windows-1252".
std::string_view encodingName(Encoding encoding);

// Whether bytes look like something other than text: a NUL byte, or many control bytes.
bool looksBinary(std::string_view bytes);

// The text of the bytes in UTF-8, without the byte order mark. Windows-1252 maps each of its
// five unassigned bytes to the control character of the same number, as Windows does, so
// every byte comes back when the text is encoded again.
std::string decode(std::string_view bytes, Encoding encoding);

// A file's text as a pane shows it.
struct FileText {
    std::string text;                // lines joined by '\n'; lone CRs as loneCarriageReturnSign
    std::vector<LineEnding> endings; // the ending of each line but the last
    bool loneCarriageReturns = false;
    Encoding encoding = Encoding::Windows1252;

    std::size_t crLfLines() const;
    std::size_t lfLines() const;
    // The ending of a line typed or pasted: as most lines of the file end; without any line
    // break, as STEP 7 writes its sources.
    LineEnding usualEnding() const;
};

// Detects the encoding and splits the text into lines.
FileText readFileText(std::string_view bytes);
// The same in a known encoding.
FileText readFileText(std::string_view bytes, Encoding encoding);

// The endings of `edited`'s lines, taken from the lines of `original` that it still has:
// the lines before and after the part that changed keep their endings, new ones get `usual`.
std::vector<LineEnding> endingsAfterEdit(std::string_view original,
                                         const std::vector<LineEnding>& endings,
                                         std::string_view edited, LineEnding usual);

// A character that an encoding cannot hold, and where it stands.
struct Unencodable {
    std::size_t line = 0;   // 1-based
    std::size_t column = 0; // 1-based, in characters
    char32_t code = 0;
    std::string character; // the character in UTF-8
};

// The first character of the UTF-8 text that the encoding cannot hold. With
// `loneCarriageReturns` the sign of a lone CR is no such character: it is written as the CR.
std::optional<Unencodable> firstUnencodable(std::string_view text, Encoding encoding,
                                            bool loneCarriageReturns = false);

// The file's bytes: each line with its ending (`usual` for a line that has none), the last
// line without a line break, lone CRs back in place of their sign when `loneCarriageReturns`,
// and the byte order mark for Utf8WithBom. Every character must be one the encoding can hold.
std::string encodeFileText(std::string_view text, const std::vector<LineEnding>& endings,
                           LineEnding usual, bool loneCarriageReturns, Encoding encoding);

} // namespace workbench
