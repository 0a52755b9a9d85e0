#pragma once
// Frees large parsed data on a worker of the lowest priority: taking apart
// the parsed form of a scene's levels costs about half as much as parsing
// them, which a load (or the frame after it) should not pay.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace cs {

class BackgroundDisposal {
public:
    using Batch = std::vector<std::unique_ptr<nlohmann::json>>;

    BackgroundDisposal();
    ~BackgroundDisposal();  // frees what is still queued, then stops
    BackgroundDisposal(const BackgroundDisposal&) = delete;
    BackgroundDisposal& operator=(const BackgroundDisposal&) = delete;

    void dispose(Batch batch);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<Batch> queue_;
    bool stopping_ = false;
    std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace cs
