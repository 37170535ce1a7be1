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
    void summaryToolTipListIsCapped();
    void clearButtonsEmptyTheirOwnPane_data();
    void clearButtonsEmptyTheirOwnPane();
    void copyPutsResultOnClipboardAndConfirms_data();
    void copyPutsResultOnClipboardAndConfirms();

    void exitAndClosingEndTheEventLoop_data();
    void exitAndClosingEndTheEventLoop();
    void helpOpensTheFirstDocumentFound();
    void helpFindsTheBuiltGuideBesideTheProgram();
    void helpWarnsWhenNoDocumentIsFound();
    void helpWarnsWhenTheViewerFails();
    void errorInAHandlerIsShownAndTheWindowGoesOn();

  private:
    std::unique_ptr<TfrmMain> window;
};
