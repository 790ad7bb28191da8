/*
 * Collects posted tasks under a mutex and runs them in posting order on the thread that drains the
 * queue; each batch is swapped out first, so a task may itself post without deadlock.
 */
#include "trans/queued_dispatcher.h"

#include <thread>

namespace glimmora {

void QueuedDispatcher::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
}

void QueuedDispatcher::processEvents() {
    runPending();
    std::this_thread::yield();
}

void QueuedDispatcher::runPending() {
    while (true) {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(queue_);
        }
        if (tasks.empty()) return;
        for (std::function<void()>& task : tasks) task();
    }
}

}  // namespace glimmora
