#include "background_work.h"

#include <exception>
#include <thread>
#include <windows.h>

namespace background_work {

void run(const std::function<void()>& work) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (done == nullptr) {
        work(); // no event to wait on: the work as it is, here
        return;
    }
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        SetEvent(done);
    });
    for (;;) {
        const DWORD woke =
            MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_PAINT | QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1) {
            break; // done, or nothing more to wait on
        }
        // PeekMessage delivers the messages sent by other threads itself; of the queue only
        // the paints are taken.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    worker.join();
    CloseHandle(done);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace background_work
