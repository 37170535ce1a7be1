// The Qt text pane over the editing core, on its own: what keys, clicks and the wheel do to
// its text, its selection, the caret, the lines in view and the marks; the selection hidden
// without the focus; a drag past the edge that scrolls on; the zoom by Ctrl and the wheel; the
// tint of the line chosen in the report; a drop of text or of a file;
// the context menu; the margin; the scroll range after a resize;
// the keys it leaves to the window.
#pragma once

#include <QObject>

class TextPaneTest : public QObject {
    Q_OBJECT

  private slots:
    void stepsEditMoveAndScroll_data();
    void stepsEditMoveAndScroll();
    void theSelectionShowsOnlyWithTheFocus();
    void aDragPastTheBottomEdgeScrollsOn();
    void ctrlAndTheWheelZoomByNotches();
    void theChosenLineIsTintedUntilTheTextChanges();
    void aDroppedTextGoesWhereItIsDroppedAndAFileIsOpened();
    void theContextMenuOffersWhatCanBeDone();
    void theMarginShowsTheNumbersAndTheMarks();
    void aResizeSetsTheScrollRange();
    void keysThatTypeNothingGoOnToTheWindow();
};
