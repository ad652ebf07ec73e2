/*
 * Sweeps a value between 0 and 1 in unscaled time, clamping it and turning round at each end.
 */
#include "platform/ui/Meter.h"

#include "platform/engine/Time.h"

namespace engine {

void Meter::Update() {
    if (!running_) return;
    value_ += direction_ * speed * Time::unscaledDeltaTime();
    if (value_ >= 1) {
        value_ = 1;
        direction_ = -1;
    } else if (value_ <= 0) {
        value_ = 0;
        direction_ = 1;
    }
}

}  // namespace engine
