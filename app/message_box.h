// The workbench's message boxes as QMessageBox, and a way for tests to answer them.
#pragma once

#include "view.h"

#include <functional>
#include <optional>

class QWidget;

namespace message_box {

// Shows the message modally over `parent`; the button that closed it.
workbench::Button show(QWidget* parent, const workbench::Message& message);

// While set, show() calls the answerer instead of opening a box; it returns the answer, or
// nothing to let the box open.
using Answerer = std::function<std::optional<workbench::Button>(const workbench::Message&)>;
void setAnswerer(Answerer answerer);
// The answerer set now.
const Answerer& answerer();

} // namespace message_box
