#include "platform/engine/Routine.h"

#include <exception>

#include "platform/engine/Log.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && !(p.state && p.state->done)) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends itself (and the routines it is nested in); play goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an error: ", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown error");
    }
    if (state) state->done = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    return handle_;
}

}  // namespace engine
