#include "file_dialogs.h"

#include "design.h"
#include "qt_text.h"

#include <QFileDialog>

namespace file_dialogs {

QString chooseSource(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, fromUtf8(workbench::design::openDialogTitle),
                                        folder, design::fileFilter());
}

QString chooseTarget(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, fromUtf8(workbench::design::saveDialogTitle),
                                        suggested, design::fileFilter(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace file_dialogs
