// The user guide as a document laid out on the pages of the PDF: fonts that every platform
// has, code set apart, pictures fitted to the page, and no heading left at the foot of a page
// without its text.
#pragma once

#include <QStringList>
#include <QUrl>

class QPagedPaintDevice;
class QTextDocument;

namespace guide_layout {

// Fills `guide` from the Markdown; pictures are looked up relative to `base`, and any wider
// than the text of a page on `printer` is scaled down to fit.
void prepare(QTextDocument& guide, const QString& markdown, const QUrl& base,
             QPagedPaintDevice& printer);

// Lays the guide out as QTextDocument::print does on `printer` and names each heading whose
// text begins on a later page than the heading itself.
QStringList headingsApartFromText(const QTextDocument& guide, QPagedPaintDevice& printer);

// Starts a new page before each heading that would be apart from its text, until none is.
void keepHeadingsWithText(QTextDocument& guide, QPagedPaintDevice& printer);

} // namespace guide_layout
