/*
 * Provides the memory coroutine frames live in and the jumps between nested routines. Frames come
 * from free lists by size class, refilled from chunks, and go back to the same list on release.
 * Awaiting a routine gives it the parent's state and switches to it; its end switches back to the
 * parent or marks that shared state done. The store takes no lock, so frames must not be allocated
 * or released on two threads at once.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <new>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace routine_frames {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB; larger ones come from the heap
constexpr std::size_t kChunk = 256 * 1024;

struct FreeFrame {
    FreeFrame* next;
};

struct Store {
    FreeFrame* lists[kClasses] = {};
    std::vector<char*> chunks;
    char* cursor = nullptr;
    char* end = nullptr;
    std::size_t live = 0;

    Store() {
        chunks.reserve(64);
        Grow();
    }
    void Grow() {
        char* c = static_cast<char*>(::operator new(kChunk, std::align_val_t(kGrain)));
        chunks.push_back(c);
        cursor = c;
        end = c + kChunk;
    }
};

// Never destroyed: routines of engines that outlive static destruction may still release frames.
Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

}  // namespace

void* Allocate(std::size_t bytes) {
    // Rounds up to whole grains: 100 bytes gives k = 2, a 128-byte frame from lists[1]. Release
    // repeats the sum, so it needs the same byte count.
    const std::size_t k = (bytes + kGrain - 1) / kGrain;
    if (!kPooled || k == 0 || k > kClasses) return ::operator new(bytes);
    Store& s = TheStore();
    ++s.live;
    if (FreeFrame* f = s.lists[k - 1]) {
        s.lists[k - 1] = f->next;
        return f;
    }
    const std::size_t size = k * kGrain;
    // The old chunk's tail, under 4 KiB, is given up.
    if (static_cast<std::size_t>(s.end - s.cursor) < size) s.Grow();
    void* out = s.cursor;
    s.cursor += size;
    return out;
}

void Release(void* frame, std::size_t bytes) noexcept {
    const std::size_t k = (bytes + kGrain - 1) / kGrain;
    if (!kPooled || k == 0 || k > kClasses) {
        ::operator delete(frame);
        return;
    }
    Store& s = TheStore();
    --s.live;
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = s.lists[k - 1];
    s.lists[k - 1] = f;
}

std::size_t Live() { return kPooled ? TheStore().live : 0; }

}  // namespace routine_frames

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // An error has already set done by now, so the awaiting parent is left suspended and control
    // returns to whoever resumed the routine.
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
    // Sharing the state lets a wait inside the child record itself as the leaf the scheduler
    // reads.
    child.state = parent.promise().state;
    child.continuation = parent;
    return handle_;
}

}  // namespace engine
