// Tests of the user guide as the program builds it: the PDF's pages and the help window.
#pragma once

#include <QObject>

class GuideTest : public QObject {
    Q_OBJECT

  private slots:
    void everyHeadingStaysOnThePageOfItsText();
    void headingAtTheFootOfAPageMovesToTheNext();
    void helpWindowShowsTheGuideWithThePictureOfTheWindow();
};
