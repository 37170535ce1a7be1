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

// Stands before the summary once the source has changed after the run.
inline const QString staleNote =
    QStringLiteral("Out of date, the source has changed since \"process DB\": ");

// Stands before the summary of a run that carried arrays and structures too.
inline const QString carryAllNote = QStringLiteral("Arrays and structures carried too. ");

// The report's one-line summary.
QString summary(const datablock::Report& report);

// The summary's tooltip: the summary, and where the full report is.
QString toolTip(const QString& summary);

// Marks the pane's lines that the report names as rewritten; the pane must hold the output.
void highlightRewritten(QPlainTextEdit& pane, const datablock::Report& report);

} // namespace report_view
