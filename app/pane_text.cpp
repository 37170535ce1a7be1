#include "pane_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <vector>

namespace {

// The line ending a pane's line noted, kept in its block's user state: -1 (Qt's default for
// a new block) means none noted.
constexpr int noted_lf = 0;
constexpr int noted_crlf = 1;

} // namespace

QString paneText(const QPlainTextEdit& pane) {
    // The raw text separates the pane's lines (its blocks) by U+2029.
    QString text = pane.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

FileTextShape setPaneFileText(QPlainTextEdit& pane, const QString& text) {
    FileTextShape shape;
    QString lines;
    lines.reserve(text.size());
    std::vector<bool> crLf;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                crLf.push_back(true);
                ++shape.crLfLines;
                lines.append(QLatin1Char('\n'));
                ++i;
            } else {
                shape.loneCarriageReturns = true;
                lines.append(QChar(loneCarriageReturnSign));
            }
        } else if (c == QLatin1Char('\n')) {
            crLf.push_back(false);
            ++shape.lfLines;
            lines.append(c);
        } else {
            lines.append(c);
        }
    }
    pane.setPlainText(lines);

    QTextBlock block = pane.document()->begin();
    for (const bool ending : crLf) {
        if (!block.isValid()) {
            break;
        }
        block.setUserState(ending ? noted_crlf : noted_lf);
        block = block.next();
    }
    return shape;
}

QString paneFileText(const QPlainTextEdit& pane, LineEnding usual, bool loneCarriageReturns) {
    QString text;
    text.reserve(pane.document()->characterCount() + pane.document()->blockCount());
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        text.append(block.text());
        if (!block.next().isValid()) {
            break; // the last line ends the text without a line break
        }
        const int noted = block.userState();
        const bool crLf = noted == noted_crlf || (noted != noted_lf && usual == LineEnding::CrLf);
        text.append(crLf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    }
    if (loneCarriageReturns) {
        text.replace(QChar(loneCarriageReturnSign), QLatin1Char('\r'));
    }
    return text;
}

void copyLineEndings(const QPlainTextEdit& from, QPlainTextEdit& to) {
    QTextBlock source = from.document()->begin();
    for (QTextBlock block = to.document()->begin(); block.isValid() && source.isValid();
         block = block.next(), source = source.next()) {
        block.setUserState(source.userState());
    }
}
