#include "side_windows.h"

#include "handler_guard.h"
#include "help_window.h"
#include "placement.h"
#include "report_window.h"

namespace {

// The narrowest the report and help windows are made to stand beside the main window.
constexpr int narrowestBeside = 480;

} // namespace

void SideWindows::showReport(const workbench::SharedReportTable& report, const QString& summary) {
    if (frmReport == nullptr) {
        frmReport = new TfrmReport(&owner);
        placement::besideOwner(*frmReport, owner, narrowestBeside);
        frmReport->setReport(report, summary);
        QObject::connect(frmReport, &TfrmReport::lineChosen, frmReport, [this](int line) {
            runGuarded(&owner, [&] {
                if (onLineChosen) {
                    onLineChosen(line);
                }
            });
        });
    }
    frmReport->show();
    frmReport->raise();
    frmReport->activateWindow();
}

void SideWindows::reportChanged(const workbench::SharedReportTable& report,
                                const QString& summary) {
    if (frmReport != nullptr) {
        frmReport->setReport(report, summary);
    }
}

void SideWindows::summaryChanged(const QString& summary) {
    if (frmReport != nullptr) {
        frmReport->setSummary(summary);
    }
}

void SideWindows::showHelp(const QString& note) {
    if (frmHelp == nullptr) {
        frmHelp = new TfrmHelp(&owner);
        placement::besideOwner(*frmHelp, owner, narrowestBeside);
    }
    frmHelp->showWithNote(note);
}
