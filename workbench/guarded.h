// Every command of a window runs through one guard: a failure it did not foresee is shown in
// one error box, with the same text in every view, and the window goes on.
#pragma once

#include "view.h"

#include <functional>
#include <string>
#include <string_view>

namespace workbench {

// The text of a failure that says nothing of itself.
inline constexpr std::string_view unexpectedFailure = "An unexpected error occurred.";

// The error box of a failure.
Message failureMessage(std::string text);

// Runs `command`; an exception it throws is handed to `show` as its error box.
void runGuarded(const std::function<void()>& command,
                const std::function<void(const Message&)>& show);

} // namespace workbench
