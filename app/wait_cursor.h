// The wait cursor over every window of the program while a long piece of work runs.
#pragma once

#include <QApplication>

// Shows the wait cursor from construction and restores the cursor however the work ends.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
