// The report window: the last run's report as a virtual list view (one row for each data
// block, then its assignments, applied or kept as declared), with a filter and a "Changes
// only" box beside it (a value that changes is shaded as in the result pane), sorting by a
// column header,
// Copy or Ctrl+C to copy the chosen rows (all rows shown when none is chosen) as tab-separated
// text. Choosing a row, by a click or the arrow keys, shows its line in the source pane;
// Enter or a double click also takes the focus there. Esc and Ctrl+W close it. It opens beside
// the main window and follows the DPI of the monitor it is on.
#pragma once

#include "report_selection.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

class TfrmReport {
  public:
    explicit TfrmReport(HWND owner);
    ~TfrmReport();
    TfrmReport(const TfrmReport&) = delete;
    TfrmReport& operator=(const TfrmReport&) = delete;

    // The 1-based line of the source that the user chose to see; `focus` when the user asked
    // to go there (Enter, a double click), not only to see it.
    std::function<void(std::size_t line, bool focus)> onLineChosen;

    void setReport(const workbench::SharedReportTable& table);
    void setSummary(const std::string& summary);
    void show();
    void hide();
    bool visible() const { return window != nullptr && IsWindowVisible(window); }
    bool preTranslate(MSG& message);

    // For the tests: the list view, the filter, the rows shown (indexes into the table).
    HWND windowHandle() const { return window; }
    HWND list() const { return listView; }
    HWND filterBox() const { return filterEdit; }
    HWND changesOnlyBox() const { return changesOnlyCheck; }
    HWND copyButton() const { return copyButton_; }
    int dpi() const { return dpi_; }
    const std::vector<std::size_t>& shownRows() const { return selection.shown(); }
    void setFilter(const std::string& text);
    void setChangesOnly(bool on);
    bool changesOnly() const { return selection.changesOnly(); }
    void sortBy(int column);
    // The shown rows' text, heading first, as Ctrl+C copies it.
    std::string selectedText() const;
    void chooseRow(std::size_t shownIndex, bool focus = true);

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void create();
    void layOut();
    // Changes what the list shows, keeping the rows the user chose chosen where they move.
    void reshow(const std::function<void()>& change);
    void copySelection();
    void makeFonts();
    void changeDpi(int dpi, const RECT& suggested);

    HWND owner = nullptr;
    HWND window = nullptr;
    HWND filterEdit = nullptr;
    HWND changesOnlyCheck = nullptr;
    HWND summaryLabel = nullptr;
    HWND listView = nullptr;
    HWND copyButton_ = nullptr;
    int dpi_ = 96;
    HFONT font = nullptr;
    HFONT boldFont = nullptr;
    workbench::ReportSelection selection;
    bool keepingChoice = false; // the rows chosen are put back, not chosen by the user
    std::wstring cellBuffer;
    std::string summary;
};
