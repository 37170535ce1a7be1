#include "action_table_test.h"

#include "action_table.h"
#include "answered_messages.h"
#include "main.h"
#include "pane_text.h"
#include "qt_settings.h"
#include "qt_text.h"
#include "report_window.h"
#include "text_pane.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <deque>
#include <memory>

namespace {

using workbench::Pane;
using workbench::actions::Command;

// A fresh window over a folder of the row's files.
class QtDriver : public workbench::actions::Driver {
  public:
    QtDriver() {
        QSettings().clear();
        QGuiApplication::clipboard()->clear();
        startWindow();
    }
    ~QtDriver() override { frmMain = nullptr; }

    // Activation happens asynchronously, and the steps that depend on focus need it finished.
    bool ready() { return QTest::qWaitForWindowActive(window.get()); }

    // A new window on the settings QSettings keeps, as the next start of the program.
    bool restart() override {
        front.clear();
        frmMain = nullptr;
        window.reset();
        startWindow();
        return ready();
    }

    void makeFile(const std::string& name, const std::string& bytes) override {
        const QString path = fromUtf8(pathOf(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
    }
    bool makeLink(const std::string& name, const std::string& target) override {
#ifdef Q_OS_WIN
        return false; // a symbolic link needs a privilege on Windows
#else
        return QFile::link(fromUtf8(pathOf(target)), fromUtf8(pathOf(name)));
#endif
    }
    std::optional<std::string> fileBytes(const std::string& name) override {
        QFile file(fromUtf8(pathOf(name)));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    std::string pathOf(const std::string& name) override {
        return toUtf8(folder_.filePath(fromUtf8(name)));
    }
    std::string shownPathOf(const std::string& name) override {
        return toUtf8(QDir::toNativeSeparators(fromUtf8(pathOf(name))));
    }
    void removeFile(const std::string& name) override {
        QFile::remove(fromUtf8(pathOf(name)));
    }
    std::map<std::string, std::string> files() override {
        std::map<std::string, std::string> found;
        const QDir root(folder_.path());
        QDirIterator it(folder_.path(), QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::string name = toUtf8(root.relativeFilePath(it.next()));
            if (const std::optional<std::string> bytes = fileBytes(name)) {
                found[name] = *bytes;
            }
        }
        return found;
    }
    std::string folder() override {
        return toUtf8(folder_.path());
    }
    std::string homeFolder() override {
        return toUtf8(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    }
    void setHelp(workbench::actions::HelpSetup setup) override {
        using workbench::actions::HelpSetup;
        QDir().mkpath(fromUtf8(pathOf("help")));
        if (setup != HelpSetup::NoDocument) {
            makeFile("help/vardimo.pdf", "%PDF-1.4");
        }
        help = setup;
        setUpHelp();
    }
    void putOnClipboard(const std::string& text) override {
        QGuiApplication::clipboard()->setText(fromUtf8(text));
    }

    TextPane* pane(Pane which) {
        return window->findChild<TextPane*>(which == Pane::Source ? "Memo1" : "Memo2");
    }
    template <typename T> T* find(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            QTest::qFail(name, __FILE__, __LINE__);
        }
        return found;
    }

    // Ctrl+A and Ctrl+V, the user's own clipboard kept as it was.
    void paste(Pane which, const std::string& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString kept = clipboard->text();
        clipboard->setText(fromUtf8(text));
        TextPane* editor = pane(which);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        clipboard->setText(kept);
    }
    void type(Pane which, const std::string& text) override {
        TextPane* editor = pane(which);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        const QStringList lines = fromUtf8(text).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                QTest::keyClick(editor, Qt::Key_Return);
            }
            for (const QChar c : lines[i]) {
                typeCharacter(editor, c);
            }
        }
    }
    void undo(Pane which) override {
        TextPane* editor = pane(which);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    }
    void command(Command command) override {
        switch (command) {
        case Command::Process:
            QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
            break;
        case Command::ClearSource:
            QTest::mouseClick(find<QPushButton>("Button2"), Qt::LeftButton);
            break;
        case Command::ClearResult:
            QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
            break;
        case Command::Copy:
            QTest::mouseClick(find<QPushButton>("Button4"), Qt::LeftButton);
            break;
        case Command::Open:
            find<QAction>("Open1")->trigger();
            break;
        case Command::Save:
            find<QAction>("Save1")->trigger();
            break;
        case Command::Help:
            find<QAction>("Helpnotes1")->trigger();
            break;
        case Command::ToggleCarry:
            find<QAction>("CarryAll1")->trigger();
            break;
        }
    }
    bool pressByKeyboard(Command command) override {
        if (command != Command::Process) {
            return false;
        }
        // Tab from the result pane, as the tab order leads there, and Space.
        TextPane* result = pane(Pane::Result);
        result->setFocus();
        QTest::keyClick(result, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr) {
            QTest::keyClick(focused, Qt::Key_Space);
        }
        return true;
    }
    bool pressKeys(const std::string& keys) override {
        const QKeySequence sequence = QKeySequence::fromString(fromUtf8(keys));
        if (sequence.isEmpty()) {
            return false;
        }
        QWidget* target = front != nullptr && front->isVisible() ? front.data() : window.get();
        // The offscreen platform leaves the first window active: the user's last window is.
        QApplication::setActiveWindow(target);
        QWidget* focused = target->focusWidget() != nullptr ? target->focusWidget() : target;
        const std::vector<QWidget*> before = sideWindowsShown();
        QTest::keyClick(focused, sequence[0].key(), sequence[0].keyboardModifiers());
        for (QWidget* side : sideWindowsShown()) {
            if (std::find(before.begin(), before.end(), side) == before.end()) {
                front = side;
            }
        }
        return true;
    }
    bool clickReportHeading(int column) override {
        auto* grid = window->findChild<QTableView*>("gridReport");
        if (grid == nullptr || !grid->isVisible()) {
            return false;
        }
        QHeaderView* header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        return true;
    }
    std::optional<std::string> reportWindowText() override {
        auto* report = window->findChild<TfrmReport*>("frmReport");
        if (report == nullptr || !report->isVisible()) {
            return std::string();
        }
        // Read back from the grid as it shows the rows: its headings, then its cells.
        const QAbstractItemModel* shown = report->findChild<QTableView*>("gridReport")->model();
        QStringList lines;
        QStringList cells;
        for (int column = 0; column < shown->columnCount(); ++column) {
            cells.append(shown->headerData(column, Qt::Horizontal).toString());
        }
        lines.append(cells.join('\t'));
        for (int row = 0; row < shown->rowCount(); ++row) {
            cells.clear();
            for (int column = 0; column < shown->columnCount(); ++column) {
                cells.append(shown->index(row, column).data().toString());
            }
            lines.append(cells.join('\t'));
        }
        return toUtf8(lines.join('\n') + '\n');
    }
    void drop(const std::string& path) override {
        window->openFile(fromUtf8(path));
    }
    void openRecent(std::size_t index) override {
        const QString name = QStringLiteral("RecentFile%1").arg(index + 1);
        if (auto* action = window->findChild<QAction*>(name)) {
            action->trigger();
        }
    }
    bool filterReport(const std::string& text) override {
        auto* report = window->findChild<TfrmReport*>("frmReport");
        if (report == nullptr || !report->isVisible()) {
            return false;
        }
        auto* edit = report->findChild<QLineEdit*>("editFilter");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : fromUtf8(text)) {
            typeCharacter(edit, c);
        }
        return true;
    }
    bool showChangesOnly(bool on) override {
        auto* report = window->findChild<TfrmReport*>("frmReport");
        if (report == nullptr || !report->isVisible()) {
            return false;
        }
        auto* box = report->findChild<QCheckBox*>("chkChangesOnly");
        if (box->isChecked() != on) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        return box->isChecked() == on;
    }
    void answerNext(workbench::Button button) override {
        messages_.answerNext(button);
    }
    void chooseNext(std::optional<std::string> path) override {
        chosen.push_back(path);
    }

    std::string paneText(Pane which) override {
        return toUtf8(::paneText(*pane(which)));
    }
    std::vector<std::size_t> markedLines(Pane which) override {
        const auto* shown = qobject_cast<const TextPane*>(pane(which));
        if (shown == nullptr) {
            qFatal("the pane is no text pane");
        }
        return shown->markedLines();
    }
    std::vector<std::size_t> changedLines(Pane which) override {
        const auto* shown = qobject_cast<const TextPane*>(pane(which));
        if (shown == nullptr) {
            qFatal("the pane is no text pane");
        }
        return shown->changedLines();
    }
    std::string summary() override {
        return toUtf8(find<QLabel>("labSummary")->accessibleName());
    }
    std::optional<std::string> summaryTip() override {
        return toUtf8(find<QLabel>("labSummary")->toolTip());
    }
    std::string title() override {
        return toUtf8(window->windowTitle());
    }
    std::string clipboard() override {
        return toUtf8(QGuiApplication::clipboard()->text());
    }
    std::vector<std::string> recentFiles() override {
        std::vector<std::string> paths;
        for (int i = 1;; ++i) {
            auto* action = window->findChild<QAction*>(QStringLiteral("RecentFile%1").arg(i));
            if (action == nullptr) {
                return paths;
            }
            // "&1 /path/of/file"
            const QString text = action->text();
            paths.push_back(toUtf8(text.mid(text.indexOf(' ') + 1)));
        }
    }
    bool carryChecked() override {
        return find<QAction>("CarryAll1")->isChecked();
    }
    std::map<std::string, std::string> settings() override {
        QtSettingsStore store;
        return workbench::actions::settingsOf(store);
    }
    std::string reportRows() override {
        return workbench::actions::rowsOf(window->workbenchOf().report());
    }
    std::vector<workbench::actions::SeenMessage> messages() override {
        std::vector<workbench::actions::SeenMessage> seen;
        for (const AnsweredMessages::Seen& m : messages_.seen) {
            seen.push_back(workbench::actions::seenOf(m.message, m.answer));
        }
        return seen;
    }
    std::vector<workbench::actions::SeenDialog> dialogs() override {
        return dialogs_;
    }
    std::size_t unansweredQuestions() override {
        return messages_.unanswered + unanswered;
    }
    std::size_t unusedAnswers() override {
        return messages_.answers.size() + chosen.size();
    }
    std::vector<std::string> documentsOpened() override {
        return opened;
    }
    std::string helpWindowNote() override {
        auto* help = window->findChild<QWidget*>("frmHelp");
        if (help == nullptr || !help->isVisible()) {
            return {};
        }
        return toUtf8(help->findChild<QLabel*>("labHelpNote")->text());
    }
    std::optional<bool> wholeTextSelected(Pane which) override {
        const workbench::EditBuffer& shown = pane(which)->buffer();
        return shown.selectionStart() == 0 && shown.selectionEnd() == shown.size();
    }
    std::optional<std::string> focus() override {
        QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? toUtf8(focused->objectName()) : std::string("(none)");
    }

  private:
    // A key of its own for each character, as a keyboard layout types it.
    static void typeCharacter(QWidget* target, QChar c) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 0x80 ? int(c.toUpper().unicode()) : 0,
                        Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    void startWindow() {
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
        window->setOpenFileChooser([this](const QString& start) { return nextFile(false, start); });
        window->setSaveFileChooser([this](const QString& start) { return nextFile(true, start); });
        setUpHelp();
        window->show();
        window->activateWindow();
    }
    void setUpHelp() {
        using workbench::actions::HelpSetup;
        const HelpSetup setup = help.value_or(HelpSetup::DocumentAndViewer);
        if (help) {
            window->setHelpFolders({fromUtf8(pathOf("help"))});
        }
        window->setPdfViewerCheck([setup] { return setup != HelpSetup::NoViewer; });
        window->setUrlOpener([this, setup](const QUrl& url) {
            opened.push_back(toUtf8(url.toLocalFile()));
            return setup != HelpSetup::ViewerFails;
        });
    }
    std::vector<QWidget*> sideWindowsShown() {
        std::vector<QWidget*> shown;
        for (const char* name : {"frmReport", "frmHelp"}) {
            auto* side = window->findChild<QWidget*>(QString::fromLatin1(name));
            if (side != nullptr && side->isVisible()) {
                shown.push_back(side);
            }
        }
        return shown;
    }
    QString nextFile(bool save, const QString& start) {
        dialogs_.push_back({save, toUtf8(start)});
        if (chosen.empty()) {
            ++unanswered;
            return {};
        }
        const std::optional<std::string> next = chosen.front();
        chosen.pop_front();
        return next ? fromUtf8(*next) : QString();
    }

    QTemporaryDir folder_;
    AnsweredMessages messages_;
    std::unique_ptr<TfrmMain> window;
    std::deque<std::optional<std::string>> chosen;
    std::size_t unanswered = 0;
    std::vector<std::string> opened;
    std::vector<workbench::actions::SeenDialog> dialogs_;
    std::optional<workbench::actions::HelpSetup> help;
    QPointer<QWidget> front; // the report or help window the keys go to
};

qint64 tableMilliseconds = 0;

} // namespace

void ActionTableTest::rows_data() {
    QTest::addColumn<int>("row");
    const std::vector<workbench::actions::Row>& rows = workbench::actions::rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only the index travels through the test data, so Row need not be known to Qt's type
        // system.
        QTest::newRow(rows[i].name.c_str()) << static_cast<int>(i);
    }
}

void ActionTableTest::rows() {
    QFETCH(int, row);
    QElapsedTimer timer;
    // Started before the driver is built, so the total includes creating and activating each
    // window.
    timer.start();
    QtDriver driver;
    QVERIFY(driver.ready());
    const workbench::actions::Outcome outcome = workbench::actions::run(
        workbench::actions::rows().at(static_cast<std::size_t>(row)), driver);
    tableMilliseconds += timer.elapsed();
    // Checked before the failures, as QSKIP leaves the function.
    if (outcome.skipped) {
        QSKIP("the platform cannot set this row up");
    }
    // Joins the row's failures into one message, so a single run shows them together.
    QString failures;
    for (const std::string& failure : outcome.failures) {
        failures += fromUtf8(failure) + '\n';
    }
    QVERIFY2(outcome.failures.empty(), qPrintable(failures));
}

void ActionTableTest::cleanupTestCase() {
    qInfo("The table of user actions took %lld ms on the Qt window", tableMilliseconds);
}
