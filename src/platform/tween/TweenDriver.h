#pragma once
// What a tween animates: reads its start value when the tween starts and writes eased values.
// The tween system checks that the target is alive before every call, so a driver may hold a plain
// reference to it. Drivers live on the routine frames' free lists, so starting a tween in play
// allocates nothing.
#include <cstddef>

#include "platform/engine/Routine.h"

namespace engine {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // The deleting destructor passes the driver's own size, so each kind finds its size class.
    static void* operator new(std::size_t bytes) { return routine_frames::Allocate(bytes); }
    static void operator delete(void* driver, std::size_t bytes) noexcept { routine_frames::Release(driver, bytes); }
    // Called once when the tween starts (after its delay). `relative` makes the end value an offset
    // from the start value.
    virtual void Begin(bool relative) = 0;
    // Writes the value at eased fraction t. t == 0 and t == 1 must write the start and end values
    // exactly; other values may lie outside [0, 1] (back and elastic curves).
    virtual void Apply(float t) = 0;
};

}  // namespace engine
