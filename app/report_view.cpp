#include "report_view.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace report_view {

namespace {

// Applies `apply` to the blocks of the 0-based lines, in one walk over the document.
template <typename Apply>
void forLines(QTextDocument* document, const std::vector<std::size_t>& lines, Apply apply) {
    QTextBlock block = document->begin();
    std::size_t blockIndex = 0;
    for (const std::size_t line : lines) {
        while (block.isValid() && blockIndex < line) {
            block = block.next();
            ++blockIndex;
        }
        if (!block.isValid()) {
            break;
        }
        apply(block);
    }
}

} // namespace

void markLines(QPlainTextEdit& pane, const std::vector<std::size_t>& previous,
               const std::vector<std::size_t>& lines) {
    if (previous.empty() && lines.empty()) {
        return; // turning undo off below would empty the pane's undo history for nothing
    }
    QTextDocument* document = pane.document();
    // The marks belong to the result, not to the user's edits: keep them out of undo.
    const bool undoWasEnabled = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    forLines(document, previous, [&](const QTextBlock& block) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.clearBackground();
        cursor.setBlockFormat(format);
    });
    QTextBlockFormat marked;
    marked.setBackground(rewrittenLineColour);
    forLines(document, lines, [&](const QTextBlock& block) {
        cursor.setPosition(block.position());
        cursor.mergeBlockFormat(marked);
    });
    cursor.endEditBlock();

    document->setUndoRedoEnabled(undoWasEnabled);
}

} // namespace report_view
