/*
 * Queues jobs for threads that loop in serve() until the pool closes. The queue, the idle count
 * and the closing flag are shared, and are touched only under mutex_.
 */
#include "platform/time/worker_pool.h"

#include <exception>
#include <utility>

#include "platform/core/thread_time.h"

namespace varnelt::inline platform {

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool WorkerPool::run(std::function<void()> job) {
    const std::lock_guard lock(mutex_);
    // The new job counts too: with one idle thread and one job still queued, 1 + 1 > 1, so a
    // second thread starts.
    if (queue_.size() + 1 > idle_ && threads_.size() < maxThreads_) {
        try {
            threads_.reserve(threads_.size() + 1);
            threads_.emplace_back([this] { serve(); });
        } catch (const std::exception&) {
            // The threads that there are will come to it.
            if (threads_.empty()) return false;
        }
    }
    queue_.push_back(std::move(job));
    wake_.notify_one();
    return true;
}

void WorkerPool::serve() {
    const OwnThread own;
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        --idle_;
        // An empty queue here means closing, so queued jobs still run before join() returns.
        if (queue_.empty()) return;
        auto job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        std::exchange(job, nullptr)();
        lock.lock();
    }
}

}  // namespace varnelt::inline platform
