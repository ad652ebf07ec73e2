#pragma once
// Haptics for tests: counts the presets played.
#include "platform/services/HapticsService.h"

namespace engine {

class ScriptedHaptics : public HapticsService {
public:
    void PlaySuccess() override { ++successes_; }
    int successes() const { return successes_; }

private:
    int successes_ = 0;
};

}  // namespace engine
