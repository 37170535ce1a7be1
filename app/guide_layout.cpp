#include "guide_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

namespace guide_layout {

namespace {

// The resolution QTextDocument::print lays a document out for before it scales it to the
// printer: the screen's, as Qt's own default.
int sourceDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchX()) : 100;
}

// The 2 cm margins that QTextDocument::print adds around a document without pages of its own.
int printMargin() {
    return int((2 / 2.54) * sourceDpi());
}

// The width of a page's text in the document's own units.
qreal textWidth(QPagedPaintDevice& printer) {
    return qreal(printer.width()) * sourceDpi() / printer.logicalDpiX() - 2 * printMargin();
}

// Liberation where it is installed (Linux), Arial and Courier New where they are (Windows),
// and the platform's own sans-serif or fixed-pitch face where neither is.
QFont bodyFont() {
    QFont body;
    body.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    body.setStyleHint(QFont::SansSerif);
    body.setPointSize(10);
    return body;
}

// Sets code in a slightly smaller fixed-pitch face than the text around it, and lets an
// over-long line of a code block wrap rather than run off the page.
void styleCode(QTextDocument& guide) {
    const QString importerFixedFamily =
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Found first, changed afterwards: changing formats splits and joins the fragments.
    QList<std::pair<int, int>> codeRanges;
    QList<int> codeBlocks;
    for (QTextBlock block = guide.begin(); block.isValid(); block = block.next()) {
        const bool codeBlock = block.blockFormat().nonBreakableLines();
        if (codeBlock) {
            codeBlocks.append(block.position());
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QStringList families = piece.charFormat().fontFamilies().toStringList();
            if (codeBlock || families.contains(importerFixedFamily)) {
                codeRanges.append({piece.position(), piece.position() + piece.length()});
            }
        }
    }

    QTextCharFormat code;
    code.setFontFamilies(
        QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
    code.setFontStyleHint(QFont::Monospace);
    code.setFontFixedPitch(true);
    code.setFontPointSize(8.5);
    QTextBlockFormat wrapping;
    wrapping.setNonBreakableLines(false);
    QTextCursor cursor(&guide);
    for (const auto& [from, to] : codeRanges) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(code);
    }
    for (const int position : codeBlocks) {
        cursor.setPosition(position);
        cursor.mergeBlockFormat(wrapping);
    }
}

void fitPictures(QTextDocument& guide, qreal width) {
    QList<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock block = guide.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat picture = piece.charFormat().toImageFormat();
            const QImage image =
                guide.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
            if (!image.isNull() && image.width() > width) {
                picture.setWidth(width);
                picture.setHeight(image.height() * width / image.width());
                pictures.append({piece.position(), picture});
            }
        }
    }
    QTextCursor cursor(&guide);
    for (const auto& [position, picture] : pictures) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture);
    }
}

// A copy of the guide laid out as QTextDocument::print lays it out on the printer.
std::unique_ptr<QTextDocument> printLayout(const QTextDocument& guide, QPagedPaintDevice& printer) {
    std::unique_ptr<QTextDocument> copy(guide.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(printMargin());
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(QSizeF(printer.width(), printer.height()));
    return copy;
}

int pageOf(const QTextDocument& laidOut, const QTextBlock& block) {
    const qreal top = laidOut.documentLayout()->blockBoundingRect(block).top();
    return int(top / laidOut.pageSize().height());
}

// The block numbers of the headings whose next block begins on a later page.
QList<int> headingsApart(const QTextDocument& guide, QPagedPaintDevice& printer) {
    const std::unique_ptr<QTextDocument> laidOut = printLayout(guide, printer);
    QList<int> apart;
    for (QTextBlock block = laidOut->begin(); block.isValid(); block = block.next()) {
        const QTextBlock text = block.next();
        if (block.blockFormat().headingLevel() > 0 && text.isValid() &&
            pageOf(*laidOut, text) > pageOf(*laidOut, block)) {
            apart.append(block.blockNumber());
        }
    }
    return apart;
}

} // namespace

void prepare(QTextDocument& guide, const QString& markdown, const QUrl& base,
             QPagedPaintDevice& printer) {
    guide.setDefaultFont(bodyFont());
    guide.setBaseUrl(base);
    guide.setMarkdown(markdown);
    styleCode(guide);
    fitPictures(guide, textWidth(printer));
}

QStringList headingsApartFromText(const QTextDocument& guide, QPagedPaintDevice& printer) {
    QStringList names;
    for (const int number : headingsApart(guide, printer)) {
        names.append(guide.findBlockByNumber(number).text());
    }
    return names;
}

void keepHeadingsWithText(QTextDocument& guide, QPagedPaintDevice& printer) {
    // One heading at a time: a new page moves everything after it.
    for (int round = 0; round < guide.blockCount(); ++round) {
        const QList<int> apart = headingsApart(guide, printer);
        if (apart.isEmpty()) {
            return;
        }
        QTextBlockFormat newPage;
        newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(guide.findBlockByNumber(apart.first())).mergeBlockFormat(newPage);
    }
}

} // namespace guide_layout
