/*
 * Shares the making of clips between one worker and the callers who ask for them, so that a sound
 * is synthesised at most once. A sound's state, changed under mutex_, decides who makes it; order_
 * is merely the worker's queue. Synthesis itself runs with the mutex released, and made_ wakes
 * callers waiting for a sound in the making.
 */
#include "engine/audio/SoundBank.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/audio/Synth.h"

namespace cs {

namespace {

// The menus play it from their first frame.
constexpr std::string_view kFirstWanted = "music";

// The calling thread gives way to every other thread of normal priority.
void lowerOwnPriority() {
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, 19);
}

}  // namespace

SoundBank::SoundBank(int sampleRate) : rate_(sampleRate) {
    order_.emplace_back(kFirstWanted);
    for (const ClipInfo& info : clipCatalogue()) {
        sounds_.emplace(std::string(info.name), Sound{});
        if (info.name != kFirstWanted) order_.emplace_back(info.name);
    }
    // Started after order_ and sounds_ are filled, which is why the constructor fills them without
    // the lock.
    worker_ = std::thread([this] {
        lowerOwnPriority();
        work();
    });
}

SoundBank::~SoundBank() {
    {
        // The lock must be gone before join, since the worker needs it to store its last sound.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    worker_.join();
}

std::string SoundBank::claimNext(std::unique_lock<std::mutex>&) {
    while (!order_.empty() && !stopping_) {
        std::string name = std::move(order_.front());
        order_.erase(order_.begin());
        auto it = sounds_.find(name);
        // A caller may have claimed this sound already; its queue entry is then stale.
        if (it == sounds_.end() || it->second.state != State::Waiting) continue;
        it->second.state = State::Making;
        return name;
    }
    return {};
}

void SoundBank::work() {
    std::unique_lock lock(mutex_);
    for (std::string name = claimNext(lock); !name.empty(); name = claimNext(lock)) {
        lock.unlock();
        std::vector<float> samples = synthesiseClip(name, rate_);
        lock.lock();
        Sound& sound = sounds_[name];
        sound.samples = std::move(samples);
        sound.state = State::Ready;
        made_.notify_all();
    }
}

std::vector<float> SoundBank::takeFree(Sound& sound, std::string_view name, std::unique_lock<std::mutex>& lock) {
    if (sound.state == State::Taken) return {};
    if (sound.state == State::Ready) {
        sound.state = State::Taken;
        return std::move(sound.samples);
    }
    // Marked before unlocking, so the worker skips it and a second caller waits.
    sound.state = State::Making;
    lock.unlock();
    std::vector<float> samples = synthesiseClip(name, rate_);
    lock.lock();
    sound.state = State::Taken;
    made_.notify_all();
    return samples;
}

std::vector<float> SoundBank::take(std::string_view name) {
    std::unique_lock lock(mutex_);
    const auto it = sounds_.find(name);
    if (it == sounds_.end()) return {};
    made_.wait(lock, [&] { return it->second.state != State::Making; });
    return takeFree(it->second, name, lock);
}

std::optional<std::vector<float>> SoundBank::takeUnlessBeingMade(std::string_view name) {
    std::unique_lock lock(mutex_);
    const auto it = sounds_.find(name);
    // An unknown name gives an empty clip, not nullopt, which would mean asking again later.
    if (it == sounds_.end()) return std::vector<float>{};
    if (it->second.state == State::Making) return std::nullopt;
    return takeFree(it->second, name, lock);
}

}  // namespace cs
