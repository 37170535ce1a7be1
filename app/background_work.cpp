#include "background_work.h"

#include "held_input.h"

#include <QEventLoop>
#include <exception>
#include <system_error>
#include <thread>

namespace background_work {

void run(const std::function<void()>& work) {
    std::exception_ptr failure;
    {
        HeldInput held; // handed on as it goes, after the work
        QEventLoop loop;
        std::thread worker;
        try {
            worker = std::thread([&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
                // Queued: the loop ends on this thread, once it has taken what came before.
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
        } catch (const std::system_error&) {
            work(); // no thread to run it on: the work as it is, here
            return;
        }
        // The window system's input stays in its queue meanwhile; input posted to the
        // widgets is held by `held`.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace background_work
