#include "handler_guard.h"

#include "message_box.h"

#include <exception>

namespace {

void showError(QWidget* parent, std::string text) {
    message_box::show(parent, {"Vardimo",
                               std::move(text),
                               workbench::Icon::Critical,
                               {},
                               workbench::Button::Ok,
                               workbench::Button::Ok});
}

} // namespace

void runGuarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        showError(parent, error.what());
    } catch (...) {
        showError(parent, "An unknown error occurred.");
    }
}
