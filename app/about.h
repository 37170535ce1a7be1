// The About box: the maker, the product with its version, and the PLC families served.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// A fixed-size modal box, centred on the screen, closed by its OK button.
class TfrmAbout : public QDialog {
    Q_OBJECT

  public:
    // Builds the box hidden; About2Click of the main window shows it.
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Every way of closing the box (Esc, the title bar) ends it as OK does.
    void reject() override;

    // Each time the box is shown: centres it and sets the product name and version.
    void FormShow();
    // OK: hides the box and ends its modal showing with the result OK.
    void OKButtonClick();

  protected:
    // Runs FormShow before the box becomes visible.
    void showEvent(QShowEvent* event) override;

  private:
    // The box's size with the frame the window manager gives it.
    QSize outerSize() const;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* labProductName = nullptr;
    QLabel* Version = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* OKButton = nullptr;
};

// The one About box, created hidden at start-up and kept until the program ends.
extern TfrmAbout* frmAbout;
