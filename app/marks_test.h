// Tests of the result pane's marks: the lines that took a value, shaded by the pane itself,
// through undo and redo, the user's edits and the pane's painting.
#pragma once

#include "answered_messages.h"
#include "main.h"

#include <QObject>
#include <memory>

class MarksTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void undoAndRedoOfClearTextKeepTheHistory();
    void sourcePaneRedoesWithEachRedoKey();
    void resultDeletedByHandComesBackWithUndo();
    void processingAgainStartsTheHistoryAnew();
    void marksFollowTheUsersEdits_data();
    void marksFollowTheUsersEdits();
    void markedLinesAreShadedUnderTheirText();
    void aLineThatKeepsItsValueIsShadedApart();

  private:
    // Pastes the all-types block into the source pane and presses "process DB".
    void processReference();

    std::unique_ptr<AnsweredMessages> messages;
    std::unique_ptr<TfrmMain> window;
};
