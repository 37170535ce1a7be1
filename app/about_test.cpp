#include "about_test.h"

#include "about.h"
#include "main.h"
#include "modal_watch.h"
#include "pane_text.h"
#include "text_pane.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Finds a control of the About box by its objectName, or fails the test naming it.
#define FIND(variable, Type, name)                                                                 \
    auto* variable = aboutBox->findChild<Type*>(QStringLiteral(name));                             \
    QVERIFY2(variable != nullptr, "the About box has no " #Type " named \"" name "\"")

namespace {

// The filter handed to each ModalWatch. qobject_cast gives null for a null pointer as well as for
// another class, so neither matches.
bool isAboutBox(QWidget* widget) {
    return qobject_cast<TfrmAbout*>(widget) != nullptr;
}

// What the open box showed.
struct Opening {
    bool visible = false;
    bool modal = false;
    QString productName;
    QStringList texts; // all labels, in the order of the design
    QPoint centre;
    QPoint screenCentre;
};

// Copies what the box shows into plain values, since it has to be read while open but is compared
// after it has closed.
Opening lookAt(QWidget* box) {
    Opening seen;
    seen.visible = box->isVisible();
    seen.modal = QApplication::activeModalWidget() == box;
    for (const char* name : {"Label1", "labProductName", "Version", "Label3", "Label5"}) {
        // A missing label is left out, which makes the list shorter than the five expected texts
        // and fails the comparison later.
        if (const auto* label = box->findChild<QLabel*>(name)) {
            seen.texts.append(label->text());
        }
    }
    if (const auto* product = box->findChild<QLabel*>("labProductName")) {
        seen.productName = product->text();
    }
    // Measured with the window frame, because FormShow centres the box including its frame.
    seen.centre = box->frameGeometry().center();
    seen.screenCentre = box->screen()->availableGeometry().center();
    return seen;
}

} // namespace

void AboutBoxTest::init() {
    mainWindow = std::make_unique<TfrmMain>();
    frmMain = mainWindow.get();
    // The main window is the box's Qt parent, so it has to exist first. FormShow also takes the
    // screen from it.
    aboutBox = std::make_unique<TfrmAbout>(mainWindow.get());
    frmAbout = aboutBox.get();
    mainWindow->show();
    // The main window must be on screen before a test opens the box: outerSize may borrow its
    // frame, and some tests send input through its window handle.
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
}

void AboutBoxTest::cleanup() {
    // The global pointers are cleared before their objects go, so they never point at a deleted
    // window.
    frmAbout = nullptr;
    frmMain = nullptr;
    // The box goes before its parent. In the other order the main window would delete its child,
    // and this pointer would then delete it a second time.
    aboutBox.reset();
    mainWindow.reset();
}

// labProductName has no row here, because its text changes on showing; the tests below cover it.
void AboutBoxTest::controlsAreAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background"); // invalid: the panel's own shows through

    const QStringList arial{"Arial", "Liberation Sans"};
    const QStringList sans{"MS Sans Serif", "Liberation Sans"};
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor none;
    QTest::newRow("Label1") << "Label1"
                            << "Panel1" << QRect(12, 16, 313, 22) << "QUENLOW" << arial << 19
                            << true << white << QColor(64, 128, 128);
    QTest::newRow("Version") << "Version"
                             << "Panel1" << QRect(12, 64, 313, 13)
                             << "for Siemens S7-300 / S7-400  PLCs" << arial << 11 << false << black
                             << none;
    QTest::newRow("Label3") << "Label3"
                            << "Panel1" << QRect(8, 188, 321, 21)
                            << "Vardimo is made by the QUENLOW team" << arial << 13 << false
                            << black << none;
    QTest::newRow("Label5") << "Label5"
                            << "Panel1" << QRect(8, 212, 321, 21) << "www.quenlow.example" << arial
                            << 13 << true << white << QColor(0, 128, 128);
    // The colours of this row are placeholders: the button branch of the test does not compare
    // them.
    QTest::newRow("OKButton") << "OKButton"
                              << "frmAbout" << QRect(139, 256, 75, 25) << "OK" << sans << 11
                              << false << none << none;
}

void AboutBoxTest::controlsAreAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QStringList, families);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(QColor, background);

    auto* control = aboutBox->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable("the About box has no control named " + name));
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // QFontInfo tells the font really used, not the one asked for, which is why a row lists a
    // substitute family beside the wanted one.
    const QFontInfo used(control->font());
    QVERIFY2(families.contains(used.family()), qPrintable(name + " is drawn in " + used.family()));
    QCOMPARE(used.pixelSize(), pixelSize);
    QCOMPARE(used.bold(), bold);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        // The text must fit on one line within the label's width.
        QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width(),
                 qPrintable(name + " cuts its text off"));
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        // An invalid colour in the row means that the label must not fill its background.
        QCOMPARE(label->autoFillBackground(), background.isValid());
        if (background.isValid()) {
            QCOMPARE(label->palette().color(QPalette::Window), background);
        }
    } else {
        auto* button = qobject_cast<QPushButton*>(control);
        QVERIFY2(button != nullptr, qPrintable(name + " is no push button"));
        QCOMPARE(button->text(), text);
        QVERIFY(button->isDefault());
    }
}

void AboutBoxTest::boxHasAFixedSizeAndStartsHidden() {
    FIND(panel, QFrame, "Panel1");
    FIND(frame, QFrame, "Shape1");
    FIND(product, QLabel, "labProductName");

    QVERIFY(!aboutBox->isVisible());
    QCOMPARE(aboutBox->windowTitle(), QStringLiteral("About"));
    QCOMPARE(aboutBox->size(), QSize(346, 287));
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(aboutBox->minimumSize(), QSize(346, 287));
    QCOMPARE(aboutBox->maximumSize(), QSize(346, 287));

    QCOMPARE(panel->geometry(), QRect(4, 4, 337, 245));
    QCOMPARE(panel->frameShape(), QFrame::Box);
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    QCOMPARE(frame->geometry(), QRect(12, 16, 313, 65));
    QCOMPARE(frame->frameShape(), QFrame::Box);
    QCOMPARE(product->geometry(), QRect(12, 40, 309, 23));
    QCOMPARE(product->alignment(), Qt::AlignCenter);
    QCOMPARE(product->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(QFontInfo(product->font()).pixelSize(), 19);
    QVERIFY(QFontInfo(product->font()).bold());
}

void AboutBoxTest::everyOpeningShowsTheSameTexts() {
    auto* about2 = mainWindow->findChild<QAction*>("About2");
    QVERIFY2(about2 != nullptr, "the main window has no menu item About2");
    FIND(ok, QPushButton, "OKButton");
    FIND(product, QLabel, "labProductName");
    QVERIFY(product->text() != "Vardimo v1.0.0"); // the design text, replaced on showing

    QList<Opening> openings;
    // Opening repeatedly matters: the second and third showings start from the stale text set
    // below, and can centre with the box's own frame instead of the main window's.
    for (int i = 0; i < 3; ++i) {
        const ModalWatch watch(
            [&](QWidget* box) {
                // The look has to come before the click, which closes the box.
                openings.append(lookAt(box));
                ok->click();
            },
            isAboutBox);
        about2->trigger();
        QVERIFY2(watch.seen(), qPrintable(QStringLiteral("opening %1 showed no box").arg(i + 1)));
        QVERIFY(!aboutBox->isVisible());
        product->setText("stale text"); // whatever stands there, showing replaces it
    }

    const QStringList expected{"QUENLOW", "Vardimo v1.0.0", "for Siemens S7-300 / S7-400  PLCs",
                               "Vardimo is made by the QUENLOW team", "www.quenlow.example"};
    for (const Opening& opening : openings) {
        QVERIFY(opening.visible);
        QVERIFY(opening.modal);
        QCOMPARE(opening.productName, QStringLiteral("Vardimo v1.0.0"));
        QCOMPARE(opening.texts, expected);
        // Halving whole pixels may cost one. On a 1920 x 1040 area a frameless 346 x 287 box at
        // (786, 376) has its centre at (958, 519), against (959, 519) for the screen: a distance
        // of 1.
        QVERIFY2((opening.centre - opening.screenCentre).manhattanLength() <= 1,
                 "the box is not centred on the screen");
    }
}

void AboutBoxTest::eachWayOfClosingEndsWithOk_data() {
    QTest::addColumn<QString>("way");

    QTest::newRow("OK button") << "click";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("title-bar close") << "close";
}

void AboutBoxTest::eachWayOfClosingEndsWithOk() {
    QFETCH(QString, way);
    FIND(ok, QPushButton, "OKButton");

    const ModalWatch watch(
        [&](QWidget* box) {
            if (way == "click") {
                QTest::mouseClick(ok, Qt::LeftButton);
            } else if (way == "enter") {
                // The key goes to the window, not to the button, so Enter has to find its own way
                // to OK.
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            } else if (way == "escape") {
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            } else {
                // QDialog answers the closing of a visible dialog with reject, which the box
                // overrides to end as OK does.
                box->close();
            }
            // Whatever failed to close it, the test must not hang in the box.
            if (box->isVisible()) {
                // Rejected makes the result check below fail, so a way that did not close the box
                // is still reported. The cast holds because the filter lets only a TfrmAbout
                // through.
                static_cast<QDialog*>(box)->done(QDialog::Rejected);
            }
        },
        isAboutBox);
    // Starts from the opposite result, so that an Accepted found afterwards must come from this
    // showing.
    aboutBox->setResult(QDialog::Rejected);
    mainWindow->findChild<QAction*>("About2")->trigger();

    QVERIFY2(watch.seen(), "the About box did not open");
    QVERIFY(!aboutBox->isVisible());
    QCOMPARE(aboutBox->result(), int(QDialog::Accepted));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void AboutBoxTest::mainWindowTakesNoInputWhileOpen() {
    auto* memo1 = mainWindow->findChild<TextPane*>("Memo1");
    auto* clear = mainWindow->findChild<QPushButton*>("Button2");
    QVERIFY2(memo1 != nullptr && clear != nullptr, "the main window lacks Memo1 or Button2");
    FIND(ok, QPushButton, "OKButton");

    // Clicks and keys go in through the window system, where modality is enforced.
    QWindow* mainWindowHandle = mainWindow->windowHandle();
    const QPoint onClear = clear->mapTo(mainWindow.get(), clear->rect().center());
    memo1->setPlainText("keep me");

    QString textWhileOpen;
    const ModalWatch watch(
        [&](QWidget*) {
            QTest::mouseClick(mainWindowHandle, Qt::LeftButton, {}, onClear);
            QTest::keyClick(mainWindowHandle, Qt::Key_X);
            textWhileOpen = paneText(*memo1);
            ok->click();
        },
        isAboutBox);
    mainWindow->findChild<QAction*>("About2")->trigger();
    QVERIFY2(watch.seen(), "the About box did not open");
    QCOMPARE(textWhileOpen, QStringLiteral("keep me"));

    // The same click reaches the button once the box is closed.
    QTest::mouseClick(mainWindowHandle, Qt::LeftButton, {}, onClear);
    QCOMPARE(paneText(*memo1), QString());
}
