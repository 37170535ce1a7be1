// Keeps exceptions inside the event handler that raised them.
//
// Qt documents an exception thrown out of a slot, through its signal machinery, as undefined
// behaviour. Each handler runs its work through runGuarded, which shows the error in the
// platform's error box, and the program goes on.
#pragma once

#include <functional>

class QWidget;

// Runs `work`; an exception it throws is shown in a critical message box over `parent`.
void runGuarded(QWidget* parent, const std::function<void()>& work);
