#pragma once
// The local haptics: plays presets through a rumble hook that the input layer sets (a gamepad's
// rumble); without a hook the presets do nothing.
#include <functional>
#include <utility>

#include "platform/services/HapticsService.h"

namespace engine {

struct RumblePulse {
    float lowFrequency;   // 0..1, the heavy motor
    float highFrequency;  // 0..1, the light motor
    float seconds;
};

class LocalHaptics : public HapticsService {
public:
    using Rumble = std::function<void(const RumblePulse&)>;

    // A short, light tap: what a phone's success feedback feels like.
    static constexpr RumblePulse kSuccess{0.25f, 0.7f, 0.08f};

    void SetRumble(Rumble rumble) { rumble_ = std::move(rumble); }
    void PlaySuccess() override {
        if (rumble_) rumble_(kSuccess);
    }

private:
    Rumble rumble_;
};

}  // namespace engine
