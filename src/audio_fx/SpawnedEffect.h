#pragma once
// What ParticleManager::Spawn gave: the effect's copy, and which use of a kept copy it is (0: a
// fresh instance), so that ending a use taken back since ends nothing.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace game {

struct SpawnedEffect {
    engine::Ref<engine::GameObject> object;
    std::uint64_t lease = 0;
    engine::GameObject* get() const { return object.get(); }
};

}  // namespace game
