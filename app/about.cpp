/*
 * Builds a fixed-size modal dialog once, in its constructor, and refreshes its position and
 * version text each time it is shown. showEvent calls FormShow, which centres the box with the
 * help of outerSize. The OK button and reject both lead to OKButtonClick, so the result is
 * Accepted either way.
 */
#include "about.h"

#include "design.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

TfrmAbout* frmAbout = nullptr;

namespace {

const QColor maroon{128, 0, 0};
const QColor headingGreen{64, 128, 128};
const QColor teal{0, 128, 128};

QLabel* centredLabel(QWidget* parent, const QString& objectName, const QRect& geometry,
                     const QString& text, const QFont& font, const QColor& colour) {
    QLabel* label = design::label(parent, objectName, geometry, text, colour);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About");
    setFont(design::font("MS Sans Serif", 11));
    setFixedSize(346, 287);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    // A lowered outer and a raised inner bevel: Qt draws this etched line as a sunken box.
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(4, 4, 337, 245);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);

    const QFont arial19Bold = design::font("Arial", 19, design::Weight::Bold);
    Label1 = centredLabel(Panel1, "Label1", {12, 16, 313, 22}, "QUENLOW", arial19Bold, Qt::white);
    design::fillBackground(Label1, headingGreen);
    labProductName = centredLabel(Panel1, "labProductName", {12, 40, 309, 23}, "Product Name",
                                  arial19Bold, maroon);
    Version =
        centredLabel(Panel1, "Version", {12, 64, 313, 13}, "for Siemens S7-300 / S7-400  PLCs",
                     design::font("Arial", 11), Qt::black);
    // The outline spans y 16 to 80 of the panel and so encloses the three labels above, the lowest
    // of which ends at y 76.
    Shape1 = design::outline(Panel1, "Shape1", {12, 16, 313, 65});

    Label3 =
        centredLabel(Panel1, "Label3", {8, 188, 321, 21}, "Vardimo is made by the QUENLOW team",
                     design::font("Arial", 13), Qt::black);
    Label5 = centredLabel(Panel1, "Label5", {8, 212, 321, 21}, "www.quenlow.example",
                          design::font("Arial", 13, design::Weight::Bold), Qt::white);
    design::fillBackground(Label5, teal);

    OKButton = design::button(this, "OKButton", {139, 256, 75, 25}, "OK");
    // Lets Enter press OK.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TfrmAbout::OKButtonClick);
}

// QDialog calls this for Esc and for closing the visible box; its own version would end with
// Rejected.
void TfrmAbout::reject() {
    OKButtonClick();
}

void TfrmAbout::FormShow() {
    // Centred on the screen the main window is on, whatever the parent's place.
    const QScreen* onScreen = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    if (onScreen != nullptr) {
        const QRect available = onScreen->availableGeometry();
        // move places the frame's corner, so half the outer size is taken off. With 1920 x 1040
        // available at (0, 0) the centre is (959, 519), and a frameless 346 x 287 box goes to
        // (786, 376).
        move(available.center() - QPoint(outerSize().width() / 2, outerSize().height() / 2));
    }
    labProductName->setText(QStringLiteral("Vardimo v" VARDIMO_VERSION));
}

QSize TfrmAbout::outerSize() const {
    // The window manager tells the frame only once the box has been shown. Before the first
    // showing the main window's frame stands in: the same window manager draws both.
    QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QWidget* owner = parentWidget();
    if (frame.isNull() && owner != nullptr && owner->isVisible()) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        // Each margin is the gap between the two rectangles: a frame top at 100 and a content top
        // at 130 give 30.
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    return size().grownBy(frame);
}

void TfrmAbout::OKButtonClick() {
    done(QDialog::Accepted);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    // FormShow must come first: QDialog::showEvent positions a dialog that has not been moved
    // explicitly.
    FormShow();
    QDialog::showEvent(event);
}
