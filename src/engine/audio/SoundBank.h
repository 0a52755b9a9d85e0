#pragma once
// The synthesised sounds of a run with a sound device, made on a worker so
// that opening the window need not wait for them. The menu's music comes
// first: it is the one sound wanted at once, and the largest. The worker
// runs at the lowest scheduling priority, so that it takes only time the
// start-up's own work (the window, the scene, the software rasteriser's
// threads) leaves idle. A sound asked for before the worker reached it is
// made at once by whoever asks.
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace cs {

class SoundBank {
public:
    explicit SoundBank(int sampleRate);
    ~SoundBank();  // the worker finishes the sound at hand and stops
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The named clip's samples, handed over (a second call for the same name
    // gets nothing): waits while the worker is making it, makes it now when
    // the worker has not begun it. Empty for an unknown name.
    std::vector<float> take(std::string_view name);
    // The same without waiting: nothing while the worker is making it.
    std::optional<std::vector<float>> takeUnlessBeingMade(std::string_view name);

private:
    enum class State { Waiting, Making, Ready, Taken };
    struct Sound {
        State state = State::Waiting;
        std::vector<float> samples;
    };
    void work();
    // The next sound to make, marked as being made; "" when none is left.
    std::string claimNext(std::unique_lock<std::mutex>& lock);
    // take() once the sound is not being made; the lock is held.
    std::vector<float> takeFree(Sound& sound, std::string_view name, std::unique_lock<std::mutex>& lock);

    int rate_;
    std::mutex mutex_;
    std::condition_variable made_;
    std::map<std::string, Sound, std::less<>> sounds_;
    std::vector<std::string> order_;
    bool stopping_ = false;
    std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace cs
