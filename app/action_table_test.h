// The table of user actions, played through the Qt window's widgets, found by object name.
#pragma once

#include <QObject>

class ActionTableTest : public QObject {
    Q_OBJECT

  private slots:
    void rows_data();
    void rows();
    void cleanupTestCase();
};
