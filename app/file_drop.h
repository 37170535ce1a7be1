// Files dropped on the main window beside its panes: handed on as a drop on a pane hands them,
// so that the window opens the first of them.
#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

class FileDrop : public QObject {
    Q_OBJECT

  public:
    // Takes the drops of `window`, which accepts them from now on.
    explicit FileDrop(QWidget& window);

  signals:
    // Local files were dropped, in the order the drag carries them.
    void filesDropped(const QStringList& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
