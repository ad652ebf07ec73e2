#pragma once
// The haptic presets the game plays (only the success preset is used).
namespace engine {

class HapticsService {
public:
    virtual ~HapticsService() = default;
    virtual void PlaySuccess() = 0;
};

}  // namespace engine
