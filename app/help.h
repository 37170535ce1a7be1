// Where the help command looks for the user guide "vardimo.pdf".
//
// A program started from the desktop menu runs in the home folder, so the guide is looked
// for in the current directory first, then beside the program, then in the documentation
// folder of the installation.
#pragma once

#include <QString>
#include <QStringList>

namespace help {

// The file name of the user guide.
inline const QString documentName = QStringLiteral("vardimo.pdf");

// The folders searched for the guide, in order: current directory, program folder, doc folder.
QStringList defaultFolders();

// The path of the guide in the first of the folders that holds it, or an empty string.
QString findDocument(const QStringList& folders);

} // namespace help
