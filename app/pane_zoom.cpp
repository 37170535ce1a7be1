#include "pane_zoom.h"

#include "text_pane.h"

#include <QTimer>

namespace wd = workbench::design;

bool PaneZoom::run(wd::Command command) {
    switch (command) {
    case wd::Command::ZoomIn:
        by(1);
        return true;
    case wd::Command::ZoomOut:
        by(-1);
        return true;
    case wd::Command::ZoomNormal:
        by(-steps_);
        return true;
    default:
        return false;
    }
}

void PaneZoom::by(int steps) {
    steps_ = wd::zoomedSteps(steps_, steps);
    for (TextPane* pane : panes) {
        pane->setZoomStep(steps_);
        // Once the lines are laid out again in the new font.
        QTimer::singleShot(0, pane, [pane] { pane->ensureCursorVisible(); });
    }
}
