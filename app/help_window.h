// The help window: the user guide, compiled into the program, for when the PDF cannot be
// shown (not found, no program for PDF files, or the program failed to open it).
#pragma once

#include <QWidget>

class QLabel;
class QTextBrowser;

class TfrmHelp : public QWidget {
    Q_OBJECT

  public:
    // Where the program keeps the guide's Markdown.
    static inline const QString guideResource = QStringLiteral("qrc:/help/vardimo.md");

    explicit TfrmHelp(QWidget* parent = nullptr);

    // Shows the window with a note on why it shows in place of the PDF.
    void showWithNote(const QString& note);

  private:
    QLabel* labHelpNote = nullptr;
    QTextBrowser* browserHelp = nullptr;
};
