// Build tool: draws the main window, with an example source opened and processed, and cuts
// from it the pictures of the user guide; then the report window, showing the values that
// change.
//
//     vardimo_window_picture -platform offscreen SOURCE.awl OUTPUT_FOLDER
//
// Each picture is written twice: OUTPUT_FOLDER/NAME.png at the screen's size, for the help
// window, and OUTPUT_FOLDER/print/NAME.png at three times that, for the PDF, where the picture
// is set at the screen's size (96 pixels an inch) and its text reads as in the window.
#include "application.h"
#include "main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <iterator>

namespace {

// The window is drawn at this many pixels for one of the screen's.
constexpr int printScale = 3;

// The parts of the window that the guide shows, in the window's own pixels: each narrow
// enough to stand at its screen size within the text of an A4 or Letter page.
struct Cut {
    const char* name;
    QRect area;
};
constexpr Cut cuts[] = {
    {"vardimo-source.png", {0, 0, 484, 330}},
    {"vardimo-result.png", {484, 20, 485, 310}},
};
// The report window, whole, at a size that stands within the page too; its columns narrowed
// to show the values of the example.
constexpr char reportPicture[] = "vardimo-report.png";
constexpr QSize reportSize{640, 370};
constexpr int reportColumns[] = {44, 110, 110, 130, 130};

int fail(const QString& message) {
    std::fprintf(stderr, "vardimo_window_picture: %s\n", qPrintable(message));
    return 1;
}

bool save(const QPixmap& picture, const QString& path) {
    QFile::remove(path); // so that a stale picture cannot pass for a new one
    return picture.save(path, "PNG");
}

// Writes the picture at print size and, scaled down, at screen size.
bool saveBoth(QPixmap print, QSize screenSize, const QDir& output, const QString& name) {
    print.setDevicePixelRatio(1);
    const QPixmap screen =
        print.scaled(screenSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return save(print, output.filePath(QStringLiteral("print/") + name)) &&
           save(screen, output.filePath(name));
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(printScale));
    Application application(argc, argv);
    const QStringList arguments = Application::arguments();
    if (arguments.size() != 3) {
        return fail(QStringLiteral("usage: vardimo_window_picture SOURCE.awl OUTPUT_FOLDER"));
    }
    // The window as a new user first sees it, whatever the builder's own settings hold.
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    TfrmMain window;
    frmMain = &window;
    window.show();
    if (!window.openFile(arguments.at(1))) {
        return fail(QStringLiteral("cannot read %1").arg(arguments.at(1)));
    }
    window.Button1Click();
    Application::processEvents();

    const QDir output(arguments.at(2));
    if (!output.mkpath(QStringLiteral("print"))) {
        return fail(QStringLiteral("cannot make %1/print").arg(output.path()));
    }
    const QPixmap whole = window.grab();
    const qreal scale = whole.devicePixelRatio();
    for (const Cut& cut : cuts) {
        const QRect area(cut.area.topLeft() * scale, cut.area.size() * scale);
        const QString name = QString::fromLatin1(cut.name);
        if (!saveBoth(whole.copy(area), cut.area.size(), output, name)) {
            return fail(QStringLiteral("cannot write %1 in %2").arg(name, output.path()));
        }
    }

    window.Report1Click();
    auto* report = window.findChild<QWidget*>(QStringLiteral("frmReport"));
    auto* changesOnly = report != nullptr
                            ? report->findChild<QCheckBox*>(QStringLiteral("chkChangesOnly"))
                            : nullptr;
    auto* grid =
        report != nullptr ? report->findChild<QTableView*>(QStringLiteral("gridReport")) : nullptr;
    if (changesOnly == nullptr || grid == nullptr) {
        return fail(QStringLiteral("the report window has no changes-only box or no table"));
    }
    report->resize(reportSize);
    changesOnly->setChecked(true);
    for (int column = 0; column < static_cast<int>(std::size(reportColumns)); ++column) {
        grid->setColumnWidth(column, reportColumns[column]);
    }
    Application::processEvents();
    const QString name = QString::fromLatin1(reportPicture);
    if (!saveBoth(report->grab(), reportSize, output, name)) {
        return fail(QStringLiteral("cannot write %1 in %2").arg(name, output.path()));
    }
    frmMain = nullptr;
    return 0;
}
