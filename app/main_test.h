// Tests of the main window, driven through its controls as a user drives them.
#pragma once

#include "answered_messages.h"
#include "main.h"

#include <QObject>
#include <memory>

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void controlsAreAsDesigned_data();
    void controlsAreAsDesigned();
    void controlsDoNotOverlap();
    void windowOpensWithTheWholeDesign();
    void designFontsFallBackToMetricTwins_data();
    void designFontsFallBackToMetricTwins();
    void panesScrollAndLeaveTabToFocus();
    void resizingKeepsControlsInPlace();
    void menuHasItsItems();
    void tabOrderFollowsTheDesign();

    void pastedReferenceGivesReferenceOutput();
    void everyRewrittenLineIsMarkedInALongBlock();
    void chordWithoutAnActionTypesNothing_data();
    void chordWithoutAnActionTypesNothing();
    void keysRunTheButtons();
    void clicksQueuedDuringARunStartNoSecondRun();
    void aRunAnswersAndPaintsWhileTheUsersInputWaits();
    void aShortcutDuringARunActsOnceTheRunIsOver();
    void aWindowClosedDuringARunClosesOnceItIsOver();
    void aFailureInTheRunsWorkIsShownAndTheWindowGoesOn_data();
    void aFailureInTheRunsWorkIsShownAndTheWindowGoesOn();
    void zoomChangesBothPanes();
    void carryOptionIsRemembered();
    void lineNumbersShowAndHide();
    void zoomKeepsTheCursorInView();

    void exitAndClosingEndTheEventLoop_data();
    void exitAndClosingEndTheEventLoop();
    void helpFindsTheBuiltGuideBesideTheProgram();
    void helpFallsBackToItsOwnWindow_data();
    void helpFallsBackToItsOwnWindow();
    void pdfViewerIsAskedOfTheDesktop();
    void errorInAHandlerIsShownAndTheWindowGoesOn();

  private:
    std::unique_ptr<AnsweredMessages> messages;
    std::unique_ptr<TfrmMain> window;
};
