/*
 * Hands batches to a single worker thread through a mutex-guarded queue. The destructor sets the
 * stop flag under the same mutex, wakes the worker and joins it.
 */
#include "engine/loader/BackgroundDisposal.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cs {

BackgroundDisposal::BackgroundDisposal() : worker_([this] { work(); }) {}

BackgroundDisposal::~BackgroundDisposal() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    worker_.join();
}

void BackgroundDisposal::dispose(Batch batch) {
    if (batch.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
    }
    queued_.notify_all();
}

void BackgroundDisposal::work() {
    // Only time that every other thread leaves idle.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // An empty queue here means stopping_ is set, so batches queued before the stop are freed
        // first.
        if (queue_.empty()) return;
        std::vector<Batch> batches = std::move(queue_);
        queue_.clear();
        // Destruction is the slow part, so dispose() can queue more meanwhile.
        lock.unlock();
        batches.clear();
        lock.lock();
    }
}

}  // namespace cs
