#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace varnelt::inline platform {

/// Threads of our own: painting waits for Qt's global pool, so nothing slow may run there.
/// Jobs start in order; threads are made as they are needed. Private to the platform.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t maxThreads) : maxThreads_(maxThreads) {}
    /// Runs what is still queued.
    ~WorkerPool();

    /// Queues `job`, and starts a thread for it if none is idle. Answers false, and leaves the job, when the pool has
    /// no thread at all and the host gives it none (too little memory for a thread's stack, or too many threads):
    /// then nothing would ever run it. A job left for a busy thread is taken.
    [[nodiscard]] bool run(std::function<void()> job);

private:
    void serve();

    std::size_t maxThreads_;
    std::size_t idle_ = 0;
    bool closing_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
};

}  // namespace varnelt::inline platform
