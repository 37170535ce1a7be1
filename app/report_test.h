// Tests of the report window: every block and kept assignment listed, filtered, copied, and
// the jump to the line in the source pane.
#pragma once

#include "answered_messages.h"
#include "main.h"

#include <QObject>
#include <memory>

class ReportTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void listsEveryBlockAndEveryKeptAssignment();
    void opensFromTheSummaryTheMenuAndF6_data();
    void opensFromTheSummaryTheMenuAndF6();
    void hundredThousandRowsFilterCopyAndJump();
    void followsTheNextRun();
    void chosenRowsStayChosenThroughFilterAndOrder();

  private:
    std::unique_ptr<AnsweredMessages> messages;
    std::unique_ptr<TfrmMain> window;
};
