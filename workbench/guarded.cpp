#include "guarded.h"

#include <exception>

namespace workbench {

Message failureMessage(std::string text) {
    return {"Vardimo", std::move(text), Icon::Critical, {}, Button::Ok, Button::Ok};
}

void runGuarded(const std::function<void()>& command,
                const std::function<void(const Message&)>& show) {
    try {
        command();
    } catch (const std::exception& error) {
        show(failureMessage(error.what()));
    } catch (...) {
        show(failureMessage(std::string(unexpectedFailure)));
    }
}

} // namespace workbench
