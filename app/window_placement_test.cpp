#include "window_placement_test.h"

#include "answered_messages.h"
#include "help_window.h"
#include "main.h"
#include "report_window.h"
#include "text_pane.h"
#include "window_test_support.h"
#include "workbench.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

constexpr int narrowestBeside = 480;

bool overlaps(const QRect& a, const QRect& b) {
    return a.intersects(b);
}

} // namespace

void WindowPlacementTest::reportAndHelpOpenBesideTheMainWindow_data() {
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("atTheRightEdge");
    QTest::newRow("report, main window as designed") << false << false;
    QTest::newRow("report, main window at the right edge") << false << true;
    QTest::newRow("help, main window as designed") << true << false;
    QTest::newRow("help, main window at the right edge") << true << true;
}

void WindowPlacementTest::reportAndHelpOpenBesideTheMainWindow() {
    QFETCH(bool, help);
    QFETCH(bool, atTheRightEdge);
    auto window = std::make_unique<TfrmMain>();
    QVERIFY(window_test::shownAndActive(*window));
    const QRect work = window->screen()->availableGeometry();
    if (atTheRightEdge) {
        window->move(work.right() + 1 - window->frameGeometry().width(), work.top());
        QCoreApplication::processEvents();
    }
    const QRect main = window->frameGeometry();
    QWidget* opened = nullptr;
    if (help) {
        window->showHelpWindow("a note");
        opened = window->findChild<TfrmHelp*>();
    } else {
        auto* source = window->findChild<TextPane*>(QStringLiteral("Memo1"));
        source->setPlainText(window_test::referenceInput());
        window->Button1Click();
        window->Report1Click();
        opened = window->findChild<TfrmReport*>();
    }
    QVERIFY(opened != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(opened));
    const QRect got = opened->frameGeometry();
    QVERIFY2(work.contains(got), "outside the screen's available area");
    const int roomRight = work.right() - main.right();
    const int roomLeft = main.left() - work.left();
    if (std::max(roomRight, roomLeft) >= narrowestBeside) {
        QVERIFY2(!overlaps(got, main), "room beside it, yet over the main window");
    } else if (roomRight >= roomLeft) {
        QCOMPARE(got.right(), work.right());
    } else {
        QCOMPARE(got.left(), work.left());
    }
}

void WindowPlacementTest::closingOverTextInNoFileAsks_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("menu e&xit") << true;
    QTest::newRow("title-bar close") << false;
}

void WindowPlacementTest::closingOverTextInNoFileAsks() {
    QFETCH(bool, byMenu);
    auto window = std::make_unique<TfrmMain>();
    auto* source = window->findChild<TextPane*>(QStringLiteral("Memo1"));
    auto* exit1 = window->findChild<QAction*>(QStringLiteral("exit1"));
    QVERIFY(exit1 != nullptr);
    window->show();
    source->setFocus();
    QTest::keyClicks(source, QStringLiteral("DATA_BLOCK DB 1"));
    AnsweredMessages messages;
    // No keeps the window and its text: the event loop goes on (it is ended by hand).
    messages.answerNext(workbench::Button::No);
    bool quitByHand = false;
    QTimer::singleShot(0, window.get(), [&] {
        if (byMenu) {
            exit1->trigger();
        } else {
            window->close();
        }
        QTimer::singleShot(200, [&] {
            quitByHand = true;
            QCoreApplication::exit(7);
        });
    });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(quitByHand);
    QCOMPARE(messages.seen.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(messages.seen[0].message.title),
             QString::fromUtf8(workbench::texts::closeTitle.data(),
                               int(workbench::texts::closeTitle.size())));
    QVERIFY(QString::fromStdString(messages.seen[0].message.text)
                .endsWith(QStringLiteral("Close Vardimo? The text cannot be brought back.")));
    QVERIFY(window->isVisible());
    QCOMPARE(source->toPlainText(), QStringLiteral("DATA_BLOCK DB 1"));
    // Yes ends it.
    messages.answerNext(workbench::Button::Yes);
    QTimer::singleShot(0, window.get(), [&] {
        if (byMenu) {
            exit1->trigger();
        } else {
            window->close();
        }
    });
    QTimer guard; // stopped with the test, so that it ends no later test's loop
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(messages.seen.size(), std::size_t{2});
}
