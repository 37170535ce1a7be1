#include "handler_guard.h"

#include "guarded.h"
#include "message_box.h"

void runGuarded(QWidget* parent, const std::function<void()>& work) {
    workbench::runGuarded(
        work, [parent](const workbench::Message& failure) { message_box::show(parent, failure); });
}
