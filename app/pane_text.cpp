#include "pane_text.h"

#include "report_view.h"
#include "text_pane.h"

#include <string>

QString paneText(const TextPane& pane) {
    return QString::fromStdString(pane.text());
}

void putPaneText(TextPane& pane, std::string_view text, workbench::Undo undo) {
    pane.setMarkedLines({}, report_view::rewrittenLineColour,
                        report_view::changedLineColour); // they were the old text's
    pane.setText(std::string(text), undo != workbench::Undo::Reset);
}
