// Tests of the About box, opened from the main window's menu as a user opens it.
#pragma once

#include "about.h"
#include "main.h"

#include <QObject>
#include <memory>

class AboutBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void controlsAreAsDesigned_data();
    void controlsAreAsDesigned();
    void boxHasAFixedSizeAndStartsHidden();
    void everyOpeningShowsTheSameTexts();
    void eachWayOfClosingEndsWithOk_data();
    void eachWayOfClosingEndsWithOk();
    void mainWindowTakesNoInputWhileOpen();

  private:
    std::unique_ptr<TfrmMain> mainWindow;
    std::unique_ptr<TfrmAbout> aboutBox;
};
