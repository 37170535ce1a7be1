// The text of a text pane as the lines a data block is made of: read out, and put in.
#pragma once

#include "view.h"

#include <QString>
#include <string_view>

class TextPane;

// The pane's text with its lines joined by '\n', every character kept as typed or pasted.
QString paneText(const TextPane& pane);

// Puts the workbench's text into the pane in place of its own, the marks of the old text
// gone: onto the undo history (Ctrl+Z brings the old text back), or as the start of a new one.
void putPaneText(TextPane& pane, std::string_view text, workbench::Undo undo);
