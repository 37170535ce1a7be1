// Where the report and help windows open, and closing the window over text in no file.
#pragma once

#include <QObject>

class WindowPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void reportAndHelpOpenBesideTheMainWindow_data();
    void reportAndHelpOpenBesideTheMainWindow();
    void closingOverTextInNoFileAsks_data();
    void closingOverTextInNoFileAsks();
};
