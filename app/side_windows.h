// The report and help windows of the main window: each made when it is first shown, beside
// the main window, and kept (with what the user did in it) until the main window goes.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TfrmHelp;
class TfrmReport;

namespace workbench {
class ReportTable;
using SharedReportTable = std::shared_ptr<const ReportTable>;
} // namespace workbench

class SideWindows {
  public:
    explicit SideWindows(QWidget& owner) : owner(owner) {}

    // Shows the report window in front, made with this report and summary the first time.
    void showReport(const workbench::SharedReportTable& report, const QString& summary);
    // The report of a new run, or a new summary, for the report window once it is made.
    void reportChanged(const workbench::SharedReportTable& report, const QString& summary);
    void summaryChanged(const QString& summary);
    // Shows the help window with a note on why it shows in place of the PDF.
    void showHelp(const QString& note);

    // A row of the report was chosen: the 1-based line of the text it names.
    std::function<void(int line)> onLineChosen;

  private:
    QWidget& owner;
    TfrmReport* frmReport = nullptr; // a child of the owner
    TfrmHelp* frmHelp = nullptr;     // ... as is this
};
