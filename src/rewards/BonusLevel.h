#pragma once
// The bonus level's controller; BonusLevel::Instance exists only in the bonus scene.
// Placeholder: only the instance; the floating pieces and their pick-ups come with the bonus-level feature.
#include "platform/engine/Component.h"

namespace game {

class BonusLevel : public engine::Behaviour<BonusLevel> {
public:
    static constexpr const char* kTypeName = "BonusLevel";
    static inline engine::Ref<BonusLevel> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace game
