// Build tool: renders the user guide from Markdown into the PDF that the help command opens.
//
//     vardimo_help_pdf GUIDE.md PICTURE_FOLDER OUTPUT.pdf
//
// Pictures that the guide names are read from PICTURE_FOLDER. Runs at build time under the
// offscreen platform (`-platform offscreen`), so it needs no display.
#include "guide_layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "vardimo_help_pdf: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 4) {
        return fail(QStringLiteral("usage: vardimo_help_pdf GUIDE.md PICTURE_FOLDER OUTPUT.pdf"));
    }

    QFile source(arguments.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        return fail(
            QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()));
    }
    const QString output = arguments.at(3);
    QFile::remove(output); // so that a stale guide cannot pass for a new one
    QPdfWriter pdf(output);
    pdf.setTitle(QStringLiteral("Vardimo user guide"));
    pdf.setCreator(QStringLiteral("Vardimo " VARDIMO_VERSION));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));

    QTextDocument guide;
    const QUrl pictures = QUrl::fromLocalFile(QDir(arguments.at(2)).absolutePath() + '/');
    guide_layout::prepare(guide, QString::fromUtf8(source.readAll()), pictures, pdf);
    guide_layout::keepHeadingsWithText(guide, pdf);
    // print() lays the guide out on the writer's pages and numbers them.
    guide.print(&pdf);
    if (QFile(output).size() == 0) {
        return fail(QStringLiteral("cannot write %1").arg(output));
    }
    return 0;
}
