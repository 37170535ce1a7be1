/*
 * Checks the user guide in its two forms: laid out for the PDF page, where no heading may be
 * parted from its text, and shown in the help window with its picture. The layout tests go through
 * guide_layout in order: prepare fills the document, headingsApartFromText measures it and
 * keepHeadingsWithText adds page breaks. Measuring again afterwards shows whether the breaks were
 * enough.
 */
#include "guide_test.h"

#include "guide_layout.h"
#include "help_window.h"
#include "main.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

QString guideMarkdown() {
    QFile file(QStringLiteral(VARDIMO_SOURCE_DIR "/docs/vardimo.md"));
    if (!file.open(QIODevice::ReadOnly)) {
        // Ends the whole test program, since no guide test means anything on an empty text.
        qFatal("cannot read docs/vardimo.md");
    }
    return QString::fromUtf8(file.readAll());
}

// The page the guide is printed on, as the build prints it.
void setGuidePage(QPdfWriter& pdf) {
    // A4 is 210 by 297 mm, so these margins leave 170 by 261 mm.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
}

QUrl programFolder() {
    // The final slash marks a folder. Without it a relative picture name would replace the last
    // part of the path instead of being looked up inside it.
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + '/');
}

} // namespace

void GuideTest::everyHeadingStaysOnThePageOfItsText() {
    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath("guide.pdf"));
    setGuidePage(pdf);
    QTextDocument guide;
    guide_layout::prepare(guide, guideMarkdown(), programFolder(), pdf);
    guide_layout::keepHeadingsWithText(guide, pdf);
    QCOMPARE(guide_layout::headingsApartFromText(guide, pdf), QStringList());
    QVERIFY(guide.pageCount() >= 1);
}

void GuideTest::headingAtTheFootOfAPageMovesToTheNext() {
    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath("guide.pdf"));
    setGuidePage(pdf);
    // Ever more lines before a heading: one of them leaves it last on its page.
    int separated = 0;
    for (int lines = 20; lines < 90; ++lines) {
        QString markdown;
        for (int i = 0; i < lines; ++i) {
            markdown += QStringLiteral("Line %1 of the text before.\n\n").arg(i);
        }
        markdown += QStringLiteral("## The heading\n\nIts text.\n");
        // A new document each round, because keepHeadingsWithText leaves its page breaks in the
        // one it is given.
        QTextDocument guide;
        guide_layout::prepare(guide, markdown, programFolder(), pdf);
        if (!guide_layout::headingsApartFromText(guide, pdf).isEmpty()) {
            ++separated;
            guide_layout::keepHeadingsWithText(guide, pdf);
            QCOMPARE(guide_layout::headingsApartFromText(guide, pdf), QStringList());
        }
    }
    // Without this count the test would pass even if no round ever produced a parted heading.
    QVERIFY2(separated > 0, "no length of text left the heading at the foot of a page");
}

void GuideTest::helpWindowShowsTheGuideWithThePictureOfTheWindow() {
    TfrmHelp help;
    help.showWithNote(QStringLiteral("why"));
    auto* browser = help.findChild<QTextBrowser*>("browserHelp");
    QVERIFY2(browser != nullptr, "the help window has no browserHelp");

    // The picture drawn at build time from the real window, as large as the window.
    QStringList pictures;
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isImageFormat()) {
                pictures.append(fragment.fragment().charFormat().toImageFormat().name());
            }
        }
    }
    QCOMPARE(pictures, QStringList{"vardimo-window.png"});
    const QImage picture =
        document->resource(QTextDocument::ImageResource, QUrl(pictures.first())).value<QImage>();
    QVERIFY2(!picture.isNull(), "the picture of the window is not in the program");
    TfrmMain window;
    // A change to the window's size fails here until the picture is drawn again.
    QCOMPARE(picture.size(), window.size());
}
