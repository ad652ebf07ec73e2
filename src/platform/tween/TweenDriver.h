#pragma once
// What a tween animates: reads its start value when the tween starts and writes eased values.
// The tween system checks that the target is alive before every call, so a driver may hold a plain
// reference to it.
namespace engine {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Called once when the tween starts (after its delay). `relative` makes the end value an offset
    // from the start value.
    virtual void Begin(bool relative) = 0;
    // Writes the value at eased fraction t. t == 0 and t == 1 must write the start and end values
    // exactly; other values may lie outside [0, 1] (back and elastic curves).
    virtual void Apply(float t) = 0;
};

}  // namespace engine
