// Tests of the user guide as the program builds it: its preparation for print (the filter
// that pandoc runs before WeasyPrint sets the pages) and the help window.
#pragma once

#include <QObject>

class GuideTest : public QObject {
    Q_OBJECT

  private slots:
    void longCodeLinesWrapWithAMark();
    void inlineCodeBreaksOnlyBetweenItsWords();
    void crossReferenceToNoHeadingStopsTheBuild();
    void helpWindowShowsTheGuideWithItsPictures();
};
