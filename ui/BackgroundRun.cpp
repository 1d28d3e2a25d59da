#include "BackgroundRun.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace kestrane {

void RunInBackground(const std::function<void(std::stop_token)>& work,
                     const std::function<bool()>& look, int intervalMs) {
    std::atomic<bool> finished = false;
    std::exception_ptr failure;
    std::jthread worker([&](std::stop_token stop) {
        try {
            work(stop);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });

    QEventLoop loop;
    QTimer timer;
    timer.setInterval(intervalMs);
    const auto lookNow = [&] {
        if (!look()) worker.request_stop();
        if (finished) loop.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, lookNow);
    timer.start();
    lookNow();
    // Only the look after the end quits the loop; a quit of the whole application ends it early,
    // and then the work is stopped.
    if (!finished) loop.exec();
    timer.stop();
    if (!finished) worker.request_stop();
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kestrane
