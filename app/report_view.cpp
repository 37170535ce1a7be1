#include "report_view.h"

#include "datablock.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace report_view {

QString summary(const datablock::Report& report) {
    return QString::fromStdString(datablock::summaryLine(report));
}

QString toolTip(const QString& summary) {
    return summary + QStringLiteral("\nClick here, or press F6, for the full report: every block "
                                    "and every assignment kept as declared.");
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
