// The window's Open and Save dialogs, with the design's titles and file filters.
#pragma once

#include <QString>

class QWidget;

namespace file_dialogs {

// The source file the user chooses, starting in `folder`; empty when the user cancels.
QString chooseSource(QWidget* parent, const QString& folder);
// The file the processed text goes to, `suggested` as the first choice; empty when the user
// cancels. Replacing a file is asked by the workbench, the same way on every platform.
QString chooseTarget(QWidget* parent, const QString& suggested);

} // namespace file_dialogs
