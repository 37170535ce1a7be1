#include "guide_test.h"

#include "help_window.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// The columns a code line of the printed guide holds, and the mark of a continued line, as
// docs/print/guide.lua sets them.
constexpr int codeColumns = 96;
const QString continued = QStringLiteral("\u21AA ");

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

struct Filtered {
    int status = -1;
    QString html;
    QString errors;
};

// The Markdown through pandoc and the guide's print filter, as the build runs them.
Filtered printFilter(const QString& markdown) {
    QProcess pandoc;
    pandoc.start(QStringLiteral(VARDIMO_PANDOC),
                 {QStringLiteral("--from=gfm"), QStringLiteral("--to=html5"),
                  QStringLiteral("--wrap=none"),
                  QStringLiteral("--metadata=pictures=") + programFolder(),
                  QStringLiteral("--lua-filter=" VARDIMO_SOURCE_DIR "/docs/print/guide.lua")});
    pandoc.write(markdown.toUtf8());
    pandoc.closeWriteChannel();
    Filtered result;
    if (pandoc.waitForFinished(30000) && pandoc.exitStatus() == QProcess::NormalExit) {
        result.status = pandoc.exitCode();
    }
    result.html = QString::fromUtf8(pandoc.readAllStandardOutput());
    result.errors = QString::fromUtf8(pandoc.readAllStandardError());
    return result;
}

// The lines of the HTML's first code block as they print: tags gone, entities read.
QStringList printedCodeLines(const QString& html) {
    const QRegularExpression pre(QStringLiteral("<pre><code>(.*?)</code></pre>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    QString code = pre.match(html).captured(1);
    code.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    code.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return code.split(QLatin1Char('\n'));
}

qsizetype characters(const QString& text) {
    return text.toUcs4().size();
}

} // namespace

void GuideTest::longCodeLinesWrapWithAMark() {
    const QString words = QStringLiteral("examples/conveyor.awl:1: \"Conveyor_Data\": 12 values "
                                         "applied; 6 assignments kept as declared (4 array "
                                         "elements, 2 structure members) & <more> to come");
    const QStringList source{
        QStringLiteral("$ vardimo-cli -i export/*.awl"),
        words + QLatin1Char(' ') + words,
        QString(150, QLatin1Char('x')),
        QStringLiteral("   Förderband : STRING [20 ] := 'Grüße';") + QString(70, QLatin1Char('-')),
        QString(codeColumns, QLatin1Char('=')),
        QString(),
        QStringLiteral("END_DATA_BLOCK"),
    };
    const Filtered filtered =
        printFilter(QStringLiteral("```\n") + source.join(QLatin1Char('\n')) + "\n```\n");
    QCOMPARE(filtered.status, 0);

    // Every printed line fits; joined again at the marks, the lines are the source's.
    QStringList joined;
    for (const QString& line : printedCodeLines(filtered.html)) {
        QVERIFY2(characters(line) <= codeColumns, qPrintable("too long: " + line));
        if (line.startsWith(continued)) {
            QVERIFY2(!joined.isEmpty(), "a code block starts with a continued line");
            joined.last() += line.mid(continued.size());
        } else {
            joined.append(line);
        }
    }
    QCOMPARE(joined, source);
    // A line that fits is never marked, and a wrap goes after a blank where there is one.
    const QStringList printed = printedCodeLines(filtered.html);
    QCOMPARE(printed.filter(QRegularExpression(QStringLiteral("^={96}$"))).size(), 1);
    QVERIFY(printed.at(1).endsWith(QLatin1Char(' ')));
}

void GuideTest::inlineCodeBreaksOnlyBetweenItsWords() {
    const Filtered filtered = printFilter(QStringLiteral(
        "Declared as `ARRAY [1 .. 2 ] OF` and `B#(1, 2)`; `-i (--in-place) and -o exclude "
        "each other & <more>`, `Grid : ARRAY [1 .. 2, 0 .. 2 ] OF STRING [8 ] := 'a b', B#(1, "
        "2);`.\n"));
    QCOMPARE(filtered.status, 0);
    // Short code is kept whole on its line.
    QVERIFY2(
        filtered.html.contains(QStringLiteral("<code class=\"whole\">ARRAY [1 .. 2 ] OF</code>")),
        qPrintable(filtered.html));
    QVERIFY(filtered.html.contains(QStringLiteral("<code class=\"whole\">B#(1, 2)</code>")));
    // Longer code may break between its words, or it would run out of a table's cell, but
    // never inside one: not after the hyphens of "(--in-place)", not inside brackets or quotes.
    QStringList words;
    const QRegularExpression word(QStringLiteral("<span class=\"word\">([^<]*)</span>"));
    for (auto match = word.globalMatch(filtered.html); match.hasNext();) {
        words.append(match.next().captured(1));
    }
    const QStringList expected{"-i",
                               "(--in-place)",
                               "and",
                               "-o",
                               "exclude",
                               "each",
                               "other",
                               "&amp;",
                               "&lt;more&gt;",
                               "Grid",
                               ":",
                               "ARRAY",
                               "[1 .. 2, 0 .. 2 ]",
                               "OF",
                               "STRING",
                               "[8 ]",
                               ":=",
                               "'a b',",
                               "B#(1, 2);"};
    QCOMPARE(words, expected);
}

void GuideTest::crossReferenceToNoHeadingStopsTheBuild() {
    const Filtered good =
        printFilter(QStringLiteral("## The report\n\nSee [the report](#the-report).\n"));
    QCOMPARE(good.status, 0);
    QVERIFY(good.html.contains(QStringLiteral("href=\"#the-report\"")));

    const Filtered broken =
        printFilter(QStringLiteral("## The report\n\nSee [the summary](#the-summary-line).\n"));
    QVERIFY(broken.status != 0);
    QVERIFY2(broken.errors.contains(QStringLiteral("#the-summary-line")),
             qPrintable(broken.errors));
}

void GuideTest::helpWindowShowsTheGuideWithItsPictures() {
    TfrmHelp help;
    help.showWithNote(QStringLiteral("why"));
    auto* browser = help.findChild<QTextBrowser*>("browserHelp");
    QVERIFY2(browser != nullptr, "the help window has no browserHelp");

    // The pictures drawn at build time from the real window; the PDF takes the same at
    // three times the size, from the program's print folder.
    QStringList pictures;
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isImageFormat()) {
                pictures.append(fragment.fragment().charFormat().toImageFormat().name());
            }
        }
    }
    QCOMPARE(pictures,
             (QStringList{"vardimo-source.png", "vardimo-result.png", "vardimo-report.png"}));
    for (const QString& name : pictures) {
        const QImage picture =
            document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        QVERIFY2(!picture.isNull(), qPrintable(name + " is not in the program"));
        const QImage printed(programFolder() + QStringLiteral("/print/") + name);
        QVERIFY2(!printed.isNull(), qPrintable(name + " is not in print/"));
        QCOMPARE(printed.size(), picture.size() * 3);
    }
}
