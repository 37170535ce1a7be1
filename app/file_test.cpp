#include "file_test.h"

#include "answered_messages.h"
#include "pane_text.h"
#include "text_pane.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBlock>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What vardimo-cli writes for the file.
QByteArray filterOutput(const QString& path) {
    QProcess filter;
    filter.start(QStringLiteral(VARDIMO_CLI), {path});
    if (!filter.waitForFinished(30000) || filter.exitCode() != 0) {
        qWarning("vardimo-cli failed on %s", qPrintable(path));
        return {};
    }
    return filter.readAllStandardOutput();
}

// A data block with a line of each kind: rewritten, kept, beyond ASCII.
QByteArray block(const QByteArray& lineBreak, const QByteArray& umlauts, bool finalBreak) {
    const QList<QByteArray> lines{"DATA_BLOCK \"Band_" + umlauts + "\"",
                                  "TITLE = Förderband",
                                  "  STRUCT ",
                                  "   Speed : INT ;\t//" + umlauts + " in mm/s",
                                  "   Text : STRING [20 ];\t//Grüße",
                                  "   Zones : ARRAY [1 .. 2 ] OF INT ;",
                                  "  END_STRUCT ;\t",
                                  "BEGIN",
                                  "   Speed := 12; ",
                                  "   Text := '" + umlauts + "'; ",
                                  "   Zones[1] := 3; ",
                                  "END_DATA_BLOCK"};
    return lines.join(lineBreak) + (finalBreak ? lineBreak : QByteArray());
}

QByteArray fromUtf8To1252(const QByteArray& utf8) {
    return QString::fromUtf8(utf8).toLatin1(); // the fixtures use Latin-1 letters only
}

} // namespace

void FileTest::init() {
    // A question no test answers gets its Esc button instead of waiting for a user.
    messages = std::make_unique<AnsweredMessages>();
    folder = std::make_unique<QTemporaryDir>();
    window = std::make_unique<TfrmMain>();
    frmMain = window.get();
    window->setOpenFileChooser([this](const QString&) { return nextOpenName; });
    window->setSaveFileChooser([this](const QString& suggested) {
        ++saveDialogs;
        suggestedName = suggested;
        return nextSaveName;
    });
    saveDialogs = 0;
    QVERIFY(window_test::shownAndActive(*window));
}

void FileTest::cleanup() {
    frmMain = nullptr;
    window.reset();
    folder.reset();
    messages.reset();
}

void FileTest::savedFileEqualsTheFilterOutput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shownAs"); // in the window title
    QTest::addColumn<QString>("paneHolds");

    const QByteArray umlauts = "Größe äöü €";
    QTest::newRow("Windows-1252, CRLF, no final line break")
        << fromUtf8To1252(block("\r\n", "Größe äöü", false)) << "(Windows-1252, CRLF)"
        << "Größe äöü";
    QTest::newRow("UTF-8 with BOM, LF")
        << QByteArray("\xEF\xBB\xBF") + block("\n", umlauts + " 東京", true)
        << "(UTF-8 with BOM, LF)"
        << "Größe äöü € 東京";
    QTest::newRow("UTF-8, CRLF and LF")
        << block("\n", umlauts, true).replace("BEGIN\n", "BEGIN\r\n") << "(UTF-8, CRLF and LF)"
        << "Größe äöü €";
    // The five bytes Windows-1252 leaves unassigned, and a CR inside a line.
    QTest::newRow("Windows-1252 unassigned bytes, lone CR")
        << block("\r\n", "\x81\x8D\x8F\x90\x9D", true).replace("//Grüße", "//a\rb")
        << "(Windows-1252, CRLF)"
        << "\u0081\u008D\u008F\u0090\u009D";
}

void FileTest::savedFileEqualsTheFilterOutput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shownAs);
    QFETCH(QString, paneHolds);
    FIND(open, QAction, "Open1");
    FIND(save, QAction, "Save1");
    FIND(process, QPushButton, "Button1");
    FIND(memo1, TextPane, "Memo1");

    const QString source = folder->filePath("Band.awl");
    QVERIFY(writeFile(source, bytes));
    nextOpenName = source;
    open->trigger();
    QVERIFY2(window->windowTitle() == "QUENLOW Vardimo - Band.awl " + shownAs,
             qPrintable(window->windowTitle()));
    QVERIFY2(paneText(*memo1).contains(paneHolds), qPrintable(paneText(*memo1).left(200)));
    QCOMPARE(memo1->buffer().lineCount(), static_cast<std::size_t>(bytes.count('\n') + 1));

    QTest::mouseClick(process, Qt::LeftButton);
    nextSaveName = folder->filePath("out.awl");
    save->trigger();

    QCOMPARE(suggestedName, folder->filePath("Band.processed.awl"));
    const QByteArray saved = readFile(nextSaveName);
    const QByteArray expected = filterOutput(source);
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected != bytes); // the block took values
    QCOMPARE(saved, expected);
}

void FileTest::editedSourceKeepsEncodingAndLineEndings() {
    FIND(open, QAction, "Open1");
    FIND(save, QAction, "Save1");
    FIND(process, QPushButton, "Button1");
    FIND(memo1, TextPane, "Memo1");

    const QByteArray bytes = fromUtf8To1252(block("\r\n", "Maß", false));
    const QString source = folder->filePath("Band.awl");
    QVERIFY(writeFile(source, bytes));
    nextOpenName = source;
    open->trigger();

    // A letter typed into a comment and a new line after the title, as a user edits.
    memo1->select(memo1->buffer().lineEnd(3), memo1->buffer().lineEnd(3));
    memo1->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
    QApplication::sendEvent(memo1, &press);
    memo1->select(memo1->buffer().lineEnd(1), memo1->buffer().lineEnd(1));
    QTest::keyClick(memo1, Qt::Key_Return);
    QVERIFY2(window->windowTitle().endsWith(", edited)"), qPrintable(window->windowTitle()));

    QTest::mouseClick(process, Qt::LeftButton);
    nextSaveName = folder->filePath("out.awl");
    save->trigger();

    // The filter's output of the same edit made in the file.
    QByteArray edited = bytes;
    edited.replace(fromUtf8To1252("Maß in mm/s"), fromUtf8To1252("Maß in mm/sü"))
        .replace(fromUtf8To1252("Förderband\r\n"), fromUtf8To1252("Förderband\r\n\r\n"));
    const QString editedSource = folder->filePath("edited.awl");
    QVERIFY(writeFile(editedSource, edited));
    QCOMPARE(readFile(nextSaveName), filterOutput(editedSource));
}

void FileTest::recentFilesKeepTheLastFive() {
    FIND(open, QAction, "Open1");
    FIND(recent, QMenu, "Recent1");
    FIND(memo1, TextPane, "Memo1");

    QStringList paths;
    for (int i = 1; i <= 7; ++i) {
        paths.append(folder->filePath(QStringLiteral("DB%1.awl").arg(i)));
        QVERIFY(writeFile(paths.last(), "DATA_BLOCK DB " + QByteArray::number(i) + "\n"));
        nextOpenName = paths.last();
        open->trigger();
    }
    paths.append(paths.first()); // the first one again: it moves to the top
    nextOpenName = paths.first();
    open->trigger();

    const auto listed = [&] {
        QStringList names;
        for (const QAction* action : recent->actions()) {
            names.append(action->text());
        }
        return names;
    };
    const auto item = [&](int n, int file) {
        return QStringLiteral("&%1 %2").arg(n).arg(QDir::toNativeSeparators(paths[file]));
    };
    QCOMPARE(listed(), (QStringList{item(1, 0), item(2, 6), item(3, 5), item(4, 4), item(5, 3)}));
    // Kept for the next start.
    TfrmMain next;
    QCOMPARE(next.findChild<QMenu*>("Recent1")->actions().size(), TfrmMain::recentFileCount);

    recent->actions()[2]->trigger();
    QCOMPARE(paneText(*memo1), QStringLiteral("DATA_BLOCK DB 6\n"));

    // A file that has gone leaves the list, with a word why.
    QVERIFY(QFile::remove(paths[4]));
    const AnsweredMessages messages;
    recent->actions()[3]->trigger();
    QCOMPARE(messages.seen.size(), std::size_t{1});
    QVERIFY2(messages.seen[0].message.text.find("cannot be read") != std::string::npos,
             messages.seen[0].message.text.c_str());
    QCOMPARE(recent->actions().size(), 4);
    QVERIFY(!listed().join('\n').contains(QDir::toNativeSeparators(paths[4])));
}

void FileTest::fileDialogKeepsItsHistoryBesideTheSettings() {
    // Qt's file dialog writes the folders it visited when it closes; the window's settings
    // folder is where that file must land, so that removing the folder resets everything.
    const QString settingsFolder = QFileInfo(QSettings().fileName()).absolutePath();
    const QString history = settingsFolder + QStringLiteral("/QtProject.conf");
    QFile::remove(history);
    {
        QFileDialog dialog(window.get(), QStringLiteral("Open"), folder->path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        dialog.reject();
    }
    QVERIFY2(QFile::exists(history), qPrintable(history + " was not written"));
    const QString visited = QSettings(history, QSettings::IniFormat)
                                .value(QStringLiteral("FileDialog/lastVisited"))
                                .toString();
    QCOMPARE(QUrl(visited).toLocalFile(), folder->path());
}

void FileTest::droppedFilesOpenAndDroppedTextIsInserted() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    const QString source = folder->filePath("Dropped.awl");
    QVERIFY(writeFile(source, "DATA_BLOCK DB 7\r\n"));

    const auto drop = [](QWidget* target, QMimeData* data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        QCoreApplication::processEvents(); // the pane hands the files on through the queue
        return enter.isAccepted() && dropped.isAccepted();
    };

    // A file onto either pane or onto the window opens it in the source pane.
    for (QWidget* target : {static_cast<QWidget*>(memo2->viewport()),
                            static_cast<QWidget*>(memo1->viewport()), window->centralWidget()}) {
        memo1->clear();
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(source)});
        file.setText(source); // file managers offer the name as text too
        const bool accepted =
            drop(target == window->centralWidget() ? window.get() : target, &file);
        QVERIFY2(accepted,
                 qPrintable("a file dropped onto " + target->objectName() + " was refused"));
        QCOMPARE(paneText(*memo1), QStringLiteral("DATA_BLOCK DB 7\n"));
        QVERIFY(window->windowTitle().contains("Dropped.awl"));
    }

    // Text from another program goes in where it is dropped; HTML-only drags as their text.
    memo1->clear();
    QMimeData text;
    text.setText(QStringLiteral("   Speed := 150;"));
    QVERIFY(drop(memo1->viewport(), &text));
    QCOMPARE(paneText(*memo1), QStringLiteral("   Speed := 150;"));
    memo2->clear();
    QMimeData html;
    html.setHtml(QStringLiteral("<p>Zones[1] := <b>3</b>;</p>"));
    QVERIFY(drop(memo2->viewport(), &html));
    QCOMPARE(paneText(*memo2), QStringLiteral("Zones[1] := 3;"));
}

void FileTest::pasteAndLoadShowTheWaitCursor() {
    FIND(memo1, TextPane, "Memo1");
    FIND(open, QAction, "Open1");
    QList<bool> waiting;
    connect(memo1, &TextPane::textChanged, this, [&] {
        waiting.append(QApplication::overrideCursor() != nullptr &&
                       QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });

    QGuiApplication::clipboard()->setText(QString::fromLatin1(block("\n", "x", true)));
    memo1->setFocus();
    QTest::keyClick(memo1, Qt::Key_V, Qt::ControlModifier);
    const QString source = folder->filePath("Band.awl");
    QVERIFY(writeFile(source, block("\r\n", "x", true)));
    nextOpenName = source;
    messages->answerNext(workbench::Button::Yes); // the pasted text goes
    open->trigger();

    QCOMPARE(waiting, (QList<bool>{true, true}));
    QVERIFY(!QApplication::overrideCursor());
}
