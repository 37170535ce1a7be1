// Work that may take longer than a window may stop for (a fifth of a second), such as running
// tens of megabytes through the transformation: it runs on a thread of its own while this
// thread goes on painting and answering the calls other threads queue for it. The user's
// clicks and keys wait until the work is done and then come in their order: nothing the user
// does meanwhile gets in between, and nothing of it is lost. A window closed meanwhile closes
// once the work is done; a drop is refused while it runs.
#pragma once

#include <functional>

namespace background_work {

// Runs `work` to its end; what it throws is thrown here. The work must touch no widget.
void run(const std::function<void()>& work);

} // namespace background_work
