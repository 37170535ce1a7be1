#include "report_view.h"

#include "datablock.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace report_view {

namespace {

// A target can be as long as the line it stands on; a tooltip must stay small to lay out.
constexpr qsizetype longestToolTipLine = 200;

QString clipped(QString text) {
    if (text.size() > longestToolTipLine) {
        text.truncate(longestToolTipLine - 1);
        text.append(QChar(0x2026)); // ellipsis
    }
    return text.toHtmlEscaped();
}

} // namespace

QString summary(const datablock::Report& report) {
    return QString::fromStdString(datablock::summaryLine(report));
}

QString toolTip(const datablock::Report& report) {
    QStringList lines{clipped(summary(report))};
    std::size_t total = 0;
    for (const datablock::BlockReport& block : report.blocks) {
        for (const datablock::KeptAssignment& kept : block.kept) {
            if (total < toolTipEntries) {
                lines.append(clipped(QStringLiteral("line %1: %2")
                                         .arg(kept.line)
                                         .arg(QString::fromStdString(datablock::describe(kept)))));
            }
            ++total;
        }
    }
    if (total > toolTipEntries) {
        lines.append(QStringLiteral("... and %1 more").arg(total - toolTipEntries));
    }
    // Pre-formatted, so that neither a '<' in a name nor a long line changes the layout.
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(lines.join("<br>"));
}

void highlightRewritten(QPlainTextEdit& pane, const datablock::Report& report) {
    QTextDocument* document = pane.document();
    // The marks belong to the result, not to the user's edits: keep them out of undo.
    const bool undoWasEnabled = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);

    QTextBlockFormat marked;
    marked.setBackground(rewrittenLineColour);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // The rewritten lines come in line order: one walk over the blocks finds them all.
    QTextBlock block = document->begin();
    std::size_t blockIndex = 0;
    for (const datablock::RewrittenLine& line : report.rewritten) {
        while (block.isValid() && blockIndex < line.index) {
            block = block.next();
            ++blockIndex;
        }
        if (!block.isValid()) {
            break;
        }
        cursor.setPosition(block.position());
        cursor.mergeBlockFormat(marked);
    }
    cursor.endEditBlock();

    document->setUndoRedoEnabled(undoWasEnabled);
}

} // namespace report_view
