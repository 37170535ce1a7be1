// Runs the window tests under the program's own application object, so that they see its
// event dispatch. The first argument may name one test class: `vardimo_test AboutBoxTest`.
#include "about_test.h"
#include "action_table_test.h"
#include "application.h"
#include "file_test.h"
#include "guide_test.h"
#include "long_text_test.h"
#include "main_test.h"
#include "marks_test.h"
#include "report_test.h"
#include "text_pane_test.h"
#include "window_placement_test.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    QStringList arguments = Application::arguments();

    // The window remembers recent files and its view: the tests keep theirs apart from the
    // user's, in a folder of their own that each run starts empty.
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    MainWindowTest mainWindowTest;
    MarksTest marksTest;
    FileTest fileTest;
    ReportTest reportTest;
    GuideTest guideTest;
    AboutBoxTest aboutBoxTest;
    ActionTableTest actionTableTest;
    WindowPlacementTest windowPlacementTest;
    LongTextTest longTextTest;
    TextPaneTest textPaneTest;
    const QList<QObject*> testClasses{
        &mainWindowTest, &marksTest,    &actionTableTest,     &fileTest,     &reportTest,
        &guideTest,      &aboutBoxTest, &windowPlacementTest, &longTextTest, &textPaneTest};

    QString onlyClass;
    if (arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-'))) {
        onlyClass = arguments.takeAt(1);
    }
    int failures = 0;
    bool ranAny = false;
    for (QObject* testClass : testClasses) {
        if (onlyClass.isEmpty() || onlyClass == testClass->metaObject()->className()) {
            ranAny = true;
            failures += QTest::qExec(testClass, arguments);
        }
    }
    if (!ranAny) {
        std::fprintf(stderr, "vardimo_test: no test class named %s\n", qPrintable(onlyClass));
        return 2;
    }
    return failures;
}
