// The text of a text pane as the lines a data block is made of.
#pragma once

#include <QString>

class QPlainTextEdit;

// The pane's text with its lines joined by '\n', every character kept as typed or pasted
// (unlike QPlainTextEdit::toPlainText, which turns no-break spaces into blanks).
QString paneText(const QPlainTextEdit& pane);
