// Runs the window tests under the program's own application object, so that they see its
// event dispatch. The first argument may name one test class: `vardimo_test AboutBoxTest`.
#include "about_test.h"
#include "application.h"
#include "main_test.h"

#include <QTest>
#include <cstdio>

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    QStringList arguments = Application::arguments();

    MainWindowTest mainWindowTest;
    AboutBoxTest aboutBoxTest;
    const QList<QObject*> testClasses{&mainWindowTest, &aboutBoxTest};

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
