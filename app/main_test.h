// Tests of the main window, driven through its controls as a user drives them.
#pragma once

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
    void processingReplacesResultAndMarks();
    void nonAsciiTextComesBackUnchanged();
    void everyRewrittenLineIsMarkedInALongBlock();
    void summarySaysWhenTheResultIsOutOfDate();
    void clearButtonsEmptyTheirOwnPane_data();
    void clearButtonsEmptyTheirOwnPane();
    void copyPutsResultOnClipboardAndConfirms();
    void copyWithEmptyResultLeavesTheClipboardAlone();
    void chordWithoutAnActionTypesNothing_data();
    void chordWithoutAnActionTypesNothing();
    void keysRunTheButtons();
    void clearTextIsUndone_data();
    void clearTextIsUndone();
    void clicksQueuedDuringARunStartNoSecondRun();
    void zoomChangesBothPanes();
    void carryOptionIsRememberedAndShownInTheSummary();
    void lineNumbersShowAndHide();

    void exitAndClosingEndTheEventLoop_data();
    void exitAndClosingEndTheEventLoop();
    void helpOpensTheFirstDocumentFound();
    void helpFindsTheBuiltGuideBesideTheProgram();
    void helpFallsBackToItsOwnWindow_data();
    void helpFallsBackToItsOwnWindow();
    void pdfViewerIsAskedOfTheDesktop();
    void errorInAHandlerIsShownAndTheWindowGoesOn();

  private:
    std::unique_ptr<TfrmMain> window;
};
