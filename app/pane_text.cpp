#include "pane_text.h"

#include "report_view.h"
#include "text_pane.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

QString paneText(const QPlainTextEdit& pane) {
    // The raw text separates the pane's lines (its blocks) by U+2029.
    QString text = pane.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void putPaneText(TextPane& pane, std::string_view text, workbench::Undo undo) {
    TextPane* editor = &pane;
    editor->setMarkedLines({}, report_view::rewrittenLineColour,
                           report_view::changedLineColour); // they were the old text's
    editor->textComing(static_cast<qsizetype>(std::count(text.begin(), text.end(), '\n')) + 1);
    struct In {
        TextPane* editor;
        ~In() { editor->textIn(); }
    } in{editor};
    if (undo == workbench::Undo::Reset) {
        // A new history: none is kept while the text goes in (in pieces, when it is long).
        QTextDocument* document = editor->document();
        document->setUndoRedoEnabled(false);
        QTextCursor all(document);
        all.select(QTextCursor::Document);
        editor->insertInPieces(all, text);
        document->setUndoRedoEnabled(true);
        editor->moveCursor(QTextCursor::Start);
        return;
    }
    // Through the undo stack, so that Ctrl+Z brings the text back.
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    if (text.empty()) {
        all.removeSelectedText();
    } else {
        editor->insertInPieces(all, text);
    }
}
