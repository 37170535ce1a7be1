// The text of a text pane as the lines a data block is made of: read out, and put in.
#pragma once

#include "view.h"

#include <QString>
#include <string_view>

class QPlainTextEdit;
class TextPane;

// The pane's text with its lines joined by '\n', every character kept as typed or pasted
// (unlike QPlainTextEdit::toPlainText, which turns no-break spaces into blanks).
QString paneText(const QPlainTextEdit& pane);

// Puts the workbench's text into the pane in place of its own, in pieces when it is long, the
// marks of the old text gone: onto the undo stack (Ctrl+Z brings the old text back), or as the
// start of a new history.
void putPaneText(TextPane& pane, std::string_view text, workbench::Undo undo);
