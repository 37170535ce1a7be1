// Build tool: renders the user guide from Markdown into the PDF that the help command opens.
//
//     vardimo_help_pdf GUIDE.md OUTPUT.pdf
//
// Runs at build time under the offscreen platform, so it needs no display.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "vardimo_help_pdf: %s\n", qPrintable(message));
    return 1;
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
    code.setFontFamilies(QStringList{QStringLiteral("Liberation Mono")});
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

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        return fail(QStringLiteral("usage: vardimo_help_pdf GUIDE.md OUTPUT.pdf"));
    }

    QFile source(arguments.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        return fail(
            QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()));
    }
    QTextDocument guide;
    QFont body;
    body.setFamilies({QStringLiteral("Liberation Sans")});
    body.setPointSize(10);
    guide.setDefaultFont(body);
    guide.setMarkdown(QString::fromUtf8(source.readAll()));
    styleCode(guide);

    const QString output = arguments.at(2);
    QFile::remove(output); // so that a stale guide cannot pass for a new one
    QPdfWriter pdf(output);
    pdf.setTitle(QStringLiteral("Vardimo user guide"));
    pdf.setCreator(QStringLiteral("Vardimo " VARDIMO_VERSION));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
    // print() lays the guide out on the writer's pages and numbers them.
    guide.print(&pdf);
    if (QFile(output).size() == 0) {
        return fail(QStringLiteral("cannot write %1").arg(output));
    }
    return 0;
}
