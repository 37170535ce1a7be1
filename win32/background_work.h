// Work that may take longer than a window may stop for (a fifth of a second), such as turning
// tens of megabytes on the clipboard into a pane's text: it runs on a thread of its own while
// this thread goes on painting its windows and answering the messages other threads send it.
// Input and posted messages wait in the queue until the work is done and then come in their
// order: nothing the user does meanwhile gets in between, and nothing of it is lost.
#pragma once

#include <functional>

namespace background_work {

// Runs `work` to its end; what it throws is thrown here.
void run(const std::function<void()>& work);

} // namespace background_work
