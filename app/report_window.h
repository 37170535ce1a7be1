// The report window: every data block of the last "process DB" and every assignment, applied
// or kept as declared, with its line, member, the value before and after and what came of it;
// filtered by a text and to the values that change, copied as text. Modeless: the main window
// stays in use beside it.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ReportModel;

namespace workbench {
class ReportTable;
using SharedReportTable = std::shared_ptr<const ReportTable>;
} // namespace workbench

class TfrmReport : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmReport(QWidget* parent = nullptr);

    // Shows this report and its summary in place of the last one.
    void setReport(const workbench::SharedReportTable& report, const QString& summary);
    // Shows the summary only, e.g. with a note that the result is out of date.
    void setSummary(const QString& summary);

    // The chosen rows as text, or all rows shown when none is chosen.
    QString chosenText() const;

    // "Copy": the chosen rows, or all rows shown, to the clipboard as plain text.
    void btnCopyClick();

  signals:
    // A row was chosen; the 1-based line of the text it names.
    void lineChosen(int line);

  private:
    // The places of the rows chosen in the grid.
    std::vector<std::size_t> chosenPlaces() const;
    // Changes what the model shows, keeping the rows the user chose chosen.
    void reshow(const std::function<void()>& change);
    void updateCount();

    QLabel* labReportSummary = nullptr;
    QLineEdit* editFilter = nullptr;
    QCheckBox* chkChangesOnly = nullptr;
    QTableView* gridReport = nullptr;
    QLabel* labCount = nullptr;
    QPushButton* btnCopy = nullptr;
    ReportModel* model = nullptr;
    bool keepingChoice = false; // the current row is put back, not chosen by the user
};
