#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence runs
// from its start up to its first wait at once, then resumes between frames.
// Waits count scaled game time, so a time scale of 0 holds every sequence.
//
//   cs::Sequence GameThing::blink() {
//       light->setActive(true);
//       co_await cs::waitSeconds(0.5f);
//       light->setActive(false);
//       co_await cs::nextFrame();
//   }
#include <coroutine>
#include <exception>

namespace cs {

class Sequence {
public:
    struct promise_type {
        double waitSeconds = 0.0;  // >0: wait this much scaled time
        bool waitFrame = false;    // wait for the next frame
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitSeconds = 0.0;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }
inline WaitFrame nextFrame() { return WaitFrame{}; }

}  // namespace cs
