#include "file_drop.h"

#include "text_pane.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

FileDrop::FileDrop(QWidget& window) : QObject(&window) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Only files: text dragged beside the panes has nowhere to go.
        if (!localFilesOf(enter->mimeData()).isEmpty()) {
            enter->acceptProposedAction();
        }
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFilesOf(drop->mimeData());
        if (!files.isEmpty()) {
            drop->acceptProposedAction();
            emit filesDropped(files);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
