// Long texts in the Qt window's panes: a paste or a result of some 40 MB goes in with the
// window handling its events meanwhile, a paste as one undo step, a result with a fresh
// history, and the line numbers' margin takes its new width at once.
#pragma once

#include <QObject>

class LongTextTest : public QObject {
    Q_OBJECT

  private slots:
    void aLongPasteGoesInAsOneUndoStepWithTheWindowHandlingItsEvents();
    void aLongResultGoesInWithTheWindowHandlingItsEvents();
    void aLongTextComesBackAsItWentInWhateverItsCharacters();
};
