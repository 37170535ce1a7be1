// Long texts in the Qt window's panes: they go in by pieces with the window handling its
// events between them, as one undo step, and the line numbers' margin keeps its width; they
// go in and are read back in pieces, whole.
#pragma once

#include <QObject>

class LongTextTest : public QObject {
    Q_OBJECT

  private slots:
    void aLongPasteGoesInByPiecesAsOneUndoStep();
    void aLongResultGoesInWithTheWindowHandlingItsEvents();
    void aLongTextComesBackAsItWentInWhateverItsCharacters();
};
