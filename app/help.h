// Where the help command looks for the user guide "vardimo.pdf", and whether the desktop has
// a program to show it.
//
// A program started from the desktop menu runs in the home folder, so the guide is looked
// for in the current directory first, then beside the program, then in the documentation
// folder beside the program's folder (an installation in any place: bin/ and
// share/doc/vardimo/), then in the documentation folder of the installation it was built for.
#pragma once

#include <QString>
#include <QStringList>

namespace help {

// The file name of the user guide.
inline const QString documentName = QStringLiteral("vardimo.pdf");

// The folders searched for the guide, in order, each once.
QStringList defaultFolders();

// The path of the guide in the first of the folders that holds it, or an empty string.
QString findDocument(const QStringList& folders);

// False when the desktop can tell that it knows no program for PDF files; true when it knows
// one or cannot tell (then opening the document reports a failure itself).
bool pdfViewerKnown();

} // namespace help
