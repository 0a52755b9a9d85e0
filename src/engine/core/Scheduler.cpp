/*
 * Keeps suspended sequences and delayed handler calls in two lists and runs those that are due. A
 * sequence runs inside resume, first from start and later from tick, and may call back into the
 * scheduler meanwhile. Stopping therefore only marks entries dead, and purge erases them once no
 * sequence is running. The frame number passed in holds work back until a later frame, beside the
 * wake time.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Log.h"

namespace cs {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to just under 1.0, and a
// one-second wait should still end on that frame.
constexpr double kTimeEpsilon = 1e-7;
}

Scheduler::~Scheduler() {
    // Entries hold plain coroutine handles taken over from their Sequence, so the suspended frames
    // must be destroyed by hand.
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

bool Scheduler::resume(Entry& e, double now, std::uint64_t frame) {
    Sequence::Handle h = e.handle;
    ++running_;
    h.resume();
    --running_;
    auto& p = h.promise();
    // A sequence that threw is logged and reported as finished, so one failure doesn't end the
    // frame loop.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            logError("sequence '" + e.name + "' stopped: " + ex.what());
        } catch (...) {
            logError("sequence '" + e.name + "' stopped by an unknown error");
        }
        return false;
    }
    if (h.done()) return false;
    // A frame wait is due at the current time and held back only by the frame number, so it ends
    // on the next frame even if scaled time stands still. The frame number also keeps a wait of
    // zero seconds from resuming twice in one frame.
    e.wakeAt = p.waitFrame ? now : now + p.waitSeconds;
    e.notBeforeFrame = frame + 1;
    return true;
}

void Scheduler::start(Component& owner, std::string name, Sequence sequence, double now, std::uint64_t frame) {
    if (!sequence.valid()) return;
    Entry e{&owner, std::move(name), sequence.release(), now, frame, false};
    // Keep the entry in the list while its first part runs, so that the
    // sequence can stop itself (or its owner's others) from inside.
    entries_.push_back(std::move(e));
    const std::size_t index = entries_.size() - 1;
    // Resumes a copy, since a sequence that starts another can make the vector grow and leave a
    // reference into it dangling. The copy shares the same coroutine handle.
    Entry copy = entries_[index];
    const bool alive = resume(copy, now, frame);
    // The vector may have grown during the resume; find our entry by handle.
    for (auto& x : entries_) {
        if (x.handle != copy.handle) continue;
        // The copy's dead flag isn't written back, so a stop made from inside the sequence stays
        // in force.
        if (!alive) x.dead = true;
        x.wakeAt = copy.wakeAt;
        x.notBeforeFrame = copy.notBeforeFrame;
        break;
    }
    if (running_ == 0) purge();
}

void Scheduler::invoke(Component& owner, std::string handler, double delay, double now, std::uint64_t frame) {
    // The earliest run is the next frame, even with a delay of zero.
    invokes_.push_back({&owner, std::move(handler), now + delay, frame + 1, false});
}

void Scheduler::stop(const Component& owner, std::string_view name) {
    // Names need not be unique: each of the owner's sequences with this name is stopped.
    for (auto& e : entries_)
        if (e.owner == &owner && e.name == name) e.dead = true;
    // While a sequence runs, erasing would shift the indices tick is using and could destroy the
    // very coroutine that called stop. The entry then stays, marked dead, until a later purge.
    if (running_ == 0) purge();
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.dead = true;
    if (running_ == 0) purge();
}

void Scheduler::cancelInvokes(const Component& owner) {
    // Only marks the calls; tick skips them, and the next purge erases them.
    for (auto& i : invokes_)
        if (i.owner == &owner) i.dead = true;
}

void Scheduler::forget(const Component& owner) {
    stopAll(owner);
    cancelInvokes(owner);
}

void Scheduler::tick(double now, std::uint64_t frame) {
    // Only what exists now is looked at; what starts during the tick waits
    // for the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].notBeforeFrame > frame) continue;
        if (now + kTimeEpsilon < entries_[i].wakeAt) continue;
        Entry copy = entries_[i];
        const bool alive = resume(copy, now, frame);
        Entry& after = entries_[i];  // re-index: the vector may have grown
        // Wake times are written back only for an entry that is still wanted.
        if (after.dead) continue;    // stopped from inside
        if (!alive) {
            after.dead = true;
            continue;
        }
        after.wakeAt = copy.wakeAt;
        after.notBeforeFrame = copy.notBeforeFrame;
    }
    const std::size_t m = invokes_.size();
    for (std::size_t i = 0; i < m; ++i) {
        if (invokes_[i].dead || invokes_[i].notBeforeFrame > frame) continue;
        if (now + kTimeEpsilon < invokes_[i].wakeAt) continue;
        invokes_[i].dead = true;
        Component* owner = invokes_[i].owner;
        const std::string handler = invokes_[i].handler;
        if (!owner->callHandler(handler))
            logWarning("delayed call of '" + handler + "' on " + owner->typeName() + ": no such handler");
    }
    purge();
}

void Scheduler::purge() {
    auto deadEntry = [](const Entry& e) { return e.dead; };
    for (auto& e : entries_)
        if (e.dead && e.handle) {
            // Erasing an entry doesn't free its coroutine, so the handle is destroyed first.
            e.handle.destroy();
            e.handle = nullptr;
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), deadEntry), entries_.end());
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& i) { return i.dead; }),
                   invokes_.end());
}

std::size_t Scheduler::liveSequences() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

std::size_t Scheduler::pendingInvokes() const {
    return static_cast<std::size_t>(std::count_if(invokes_.begin(), invokes_.end(), [](const Invoke& i) { return !i.dead; }));
}

std::size_t Scheduler::countSequences(const Component& owner, std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.owner == &owner && e.name == name;
    }));
}

}  // namespace cs
