// The text of a text pane as the lines a data block is made of, and as the text of a file.
#pragma once

#include <QString>

class QPlainTextEdit;

// The pane's text with its lines joined by '\n', every character kept as typed or pasted
// (unlike QPlainTextEdit::toPlainText, which turns no-break spaces into blanks).
QString paneText(const QPlainTextEdit& pane);

// How a line of a file ends.
enum class LineEnding { Lf, CrLf };

// Stands in the pane for a carriage return that is not part of a CR LF: the pane would
// otherwise break the line there and the file would gain a line.
inline constexpr char16_t loneCarriageReturnSign = 0x240D; // SYMBOL FOR CARRIAGE RETURN

// What a file's text held besides its lines.
struct FileTextShape {
    int crLfLines = 0;                // lines ending in CR LF
    int lfLines = 0;                  // lines ending in LF alone
    bool loneCarriageReturns = false; // CRs not followed by LF, shown as loneCarriageReturnSign
};

// Fills the pane with the text of a file. Each line notes its own ending; a last line without
// a line break stays without one.
FileTextShape setPaneFileText(QPlainTextEdit& pane, const QString& text);

// The pane's text as a file's text: each line with the ending it noted, a line that noted none
// (typed or pasted) with `usual`; the last line without a line break.
// `loneCarriageReturns` turns the sign back into the CR it stands for.
QString paneFileText(const QPlainTextEdit& pane, LineEnding usual, bool loneCarriageReturns);

// Notes on the pane's lines the endings that the lines of `from` noted, line by line, so
// that a result keeps the line endings of its source.
void copyLineEndings(const QPlainTextEdit& from, QPlainTextEdit& to);
