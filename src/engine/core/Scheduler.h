#pragma once
// Runs timed sequences and delayed handler calls against scaled game time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sequence.h"

namespace cs {

class Component;

class Scheduler {
public:
    ~Scheduler();

    // Runs the sequence up to its first wait, then keeps it until it ends.
    void start(Component& owner, std::string name, Sequence sequence, double now, std::uint64_t frame);
    void invoke(Component& owner, std::string handler, double delay, double now, std::uint64_t frame);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    void cancelInvokes(const Component& owner);
    // Drops everything an owner has (it is being removed).
    void forget(const Component& owner);

    // Resumes what is due at this scaled time, each at most once per frame.
    void tick(double now, std::uint64_t frame);

    std::size_t liveSequences() const;
    std::size_t pendingInvokes() const;
    std::size_t countSequences(const Component& owner, std::string_view name) const;

private:
    struct Entry {
        Component* owner;
        std::string name;
        Sequence::Handle handle;
        double wakeAt;
        std::uint64_t notBeforeFrame;
        bool dead;
    };
    struct Invoke {
        Component* owner;
        std::string handler;
        double wakeAt;
        std::uint64_t notBeforeFrame;
        bool dead;
    };
    // Resumes one entry; false when it has finished.
    bool resume(Entry& entry, double now, std::uint64_t frame);
    void purge();

    std::vector<Entry> entries_;
    std::vector<Invoke> invokes_;
    int running_ = 0;  // nesting depth of resumes; purge only at depth 0
};

}  // namespace cs
