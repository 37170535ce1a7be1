// Shows the report of one "process DB" run: the summary, the kept assignments and the
// lines that took a value.
#pragma once

#include <QColor>
#include <QString>

class QPlainTextEdit;

namespace datablock {
struct Report;
}

namespace report_view {

// The background of a line that took a value.
inline const QColor rewrittenLineColour{255, 244, 190};

// How many kept assignments the tooltip lists before it only counts the rest.
inline constexpr int toolTipEntries = 50;

// The report's one-line summary.
QString summary(const datablock::Report& report);

// Rich text for the summary's tooltip: the summary, then the kept assignments with their
// line numbers (the first toolTipEntries of them and a count of the rest).
QString toolTip(const datablock::Report& report);

// Marks the pane's lines that the report names as rewritten; the pane must hold the output.
void highlightRewritten(QPlainTextEdit& pane, const datablock::Report& report);

} // namespace report_view
