#pragma once
// Multi-frame routines: C++20 coroutines run by the runtime on behalf of a behaviour.
//
//   Routine Blink() {
//       for (;;) { light->SetActive(!light->activeSelf()); co_await WaitForSeconds(0.3f); }
//   }
//   StartRoutine(Blink());
//
// Starting runs the body at once up to its first wait; a routine can `co_await` only the four
// waits below. A routine belongs to the behaviour that started it: deactivating the object or
// destroying the behaviour stops it; disabling the behaviour does not.

#include <coroutine>
#include <exception>
#include <utility>

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, PhysicsStep };

namespace routine_detail {
// The one thing a routine can wait on; made only by the four Wait functions below.
struct Wait {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // A routine waits only for one of the four waits: `co_await` of anything else does
        // not compile, rather than quietly meaning some wait it did not say.
        routine_detail::Wait await_transform(routine_detail::Wait w) const noexcept { return w; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to the runtime.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Resume once `seconds` of scaled game time have passed (at the earliest the next frame).
inline routine_detail::Wait WaitForSeconds(double seconds) {
    return {WaitKind::Seconds, seconds};
}
// Resume in the next frame, after the updates.
inline routine_detail::Wait WaitForNextFrame() {
    return {WaitKind::NextFrame};
}
// Resume at the end of this frame, after every late update.
inline routine_detail::Wait WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame};
}
// Resume after the next physics step.
inline routine_detail::Wait WaitForFixedUpdate() {
    return {WaitKind::PhysicsStep};
}
