#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine.
//
//   Routine PlayingSlowMotion() {
//       while (v < 1) { co_await EndOfFrame(); ... }
//       co_await Wait(1.0f);           // scaled seconds
//       co_await OtherRoutine();       // runs nested, resumes here when it ends
//   }
//   StartRoutine(PlayingSlowMotion());  // runs to its first wait at once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Component;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedStep, Until };

// Where routine frames live: size classes of 64 bytes kept on free lists, carved from 256 KiB
// chunks, so starting a routine in play reuses a frame a finished one left instead of allocating.
// A chunk is taken only when a class's list is empty and the current chunk is used up (the first
// is taken at start-up). Sanitizer builds use the heap directly, so frames stay checked.
namespace routine_frames {
void* Allocate(std::size_t bytes);
void Release(void* frame, std::size_t bytes) noexcept;
// Frames handed out and not yet released (tests).
std::size_t Live();
}  // namespace routine_frames

// Shared by a routine and the routines nested in it; the engine's scheduler owns it.
struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost routine, suspended at a wait
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> predicate;
    // Stamped by the scheduler when the routine suspends.
    double resumeAt = 0;
    std::int64_t stampFrame = 0, stampFixed = 0, stampEnd = 0;
    bool running = false, done = false, stopped = false;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t bytes) { return routine_frames::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { routine_frames::Release(frame, bytes); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { Handle h = handle_; handle_ = {}; return h; }

private:
    Handle handle_;
};

// The waits a routine can make.
struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        RoutineState* s = h.promise().state;
        s->leaf = h;
        s->kind = kind;
        s->seconds = seconds;
        s->predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
// g++ 12 destroys the temporaries of a co_await expression twice when the routine is stopped while
// waiting there. Capture only `this`, pointers or references in a lambda written inside co_await;
// a lambda that owns something (a shared_ptr, a string) goes into a named awaiter first:
//   auto wait = Until([p] { return p->done; });  co_await wait;
inline WaitAwaiter Until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }

// Identifies a started routine, for StopRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
