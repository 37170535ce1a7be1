#include "pane_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

QString paneText(const QPlainTextEdit& pane) {
    // The raw text separates the pane's lines (its blocks) by U+2029.
    QString text = pane.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
