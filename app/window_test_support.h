// What the Qt window's tests share: finding a control by its object name, showing the window,
// and the all-types data block with its processed form.
#pragma once

#include <QFile>
#include <QString>
#include <QTest>
#include <QWidget>

// Finds a control of the main window (`window`) by its objectName, or fails the test naming it.
#define FIND(variable, Type, name)                                                                 \
    auto* variable = window->findChild<Type*>(QStringLiteral(name));                               \
    QVERIFY2(variable != nullptr, "the main window has no " #Type " named \"" name "\"")

namespace window_test {

// Shows the window and makes it the active one, since its keys act in the active window only;
// false when the platform does not get there.
inline bool shownAndActive(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

inline QString readSourceFile(const QString& relativePath) {
    QFile file(QStringLiteral(VARDIMO_SOURCE_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the fixture %s", qPrintable(file.fileName()));
    }
    return QString::fromUtf8(file.readAll());
}

// The all-types data block and its processed form, as the PLC editor exports them.
inline QString referenceInput() {
    return readSourceFile(QStringLiteral("examples/all_types.awl"));
}
inline QString referenceOutput() {
    return readSourceFile(QStringLiteral("datablock/testdata/all_types.processed.awl"));
}

} // namespace window_test
